#include "CommandLine.h"

#include "CommandLineConventions.h"

#include <cstring>
#include <ostream>

namespace {

// Writes what `argument` asks for, the version or the usage, and says which; none when it
// asks for nothing.
CommandLineAnswer answerArgument(const char* argument, const CommandLineProgram& program,
                                 std::ostream& out, const CommandLineConventions& conventions) {
    if (std::strcmp(argument, "--version") == 0) {
        out << program.name << ' ' << program.version << std::endl;
        return CommandLineAnswer::version;
    }
    if (conventions.asksForHelp(argument)) {
        out << "Usage: " << program.name << conventions.programFileEnding << " [";
        conventions.writeHelpOptions(out);
        out << " | --version]\n";
        program.writeUsageText(out);
        out << "The manual: ";
        conventions.writeManualPlace(out, program.name);
        out << '.' << std::endl;
        return CommandLineAnswer::usage;
    }
    return CommandLineAnswer::none;
}

// The answering of the platform's own arguments, one at a time.
struct PlatformAnswering {
    const CommandLineProgram& program;
    std::ostream& out;
    const CommandLineConventions& conventions;
    CommandLineAnswer answer; // the answer so far: none until an argument asks
};

// Answers `argument` for the PlatformAnswering at `context`; true while nothing was asked.
bool answerPlatformArgument(const char* argument, void* context) {
    PlatformAnswering& answering = *static_cast<PlatformAnswering*>(context);
    answering.answer =
        answerArgument(argument, answering.program, answering.out, answering.conventions);
    return answering.answer == CommandLineAnswer::none;
}

} // namespace

CommandLineAnswer answerCommandLine(int argc, const char* const argv[],
                                    const CommandLineProgram& program, std::ostream& out) {
    PlatformAnswering answering{program, out, platformCommandLineConventions(),
                                CommandLineAnswer::none};
    visitPlatformArguments(argc, argv, answerPlatformArgument, &answering);
    return answering.answer;
}

CommandLineAnswer answerCommandLine(int argc, const char* const argv[],
                                    const CommandLineProgram& program, std::ostream& out,
                                    const CommandLineConventions& conventions) {
    for (int i = 1; i < argc; ++i) {
        const CommandLineAnswer answer = answerArgument(argv[i], program, out, conventions);
        if (answer != CommandLineAnswer::none) {
            return answer;
        }
    }
    return CommandLineAnswer::none;
}

const char* answerWriteFailure(CommandLineAnswer answer) {
    return answer == CommandLineAnswer::version ? "cannot write the version"
                                                : "cannot write the usage";
}
