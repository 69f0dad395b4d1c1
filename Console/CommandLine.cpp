#include "CommandLine.h"

#include "CommandLineConventions.h"

#include <cstring>
#include <ostream>

CommandLineAnswer answerCommandLine(int argc, const char* const argv[],
                                    const CommandLineProgram& program, std::ostream& out) {
    return answerCommandLine(argc, argv, program, out, platformCommandLineConventions());
}

CommandLineAnswer answerCommandLine(int argc, const char* const argv[],
                                    const CommandLineProgram& program, std::ostream& out,
                                    const CommandLineConventions& conventions) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            out << program.name << ' ' << program.version << std::endl;
            return CommandLineAnswer::version;
        }
        if (conventions.asksForHelp(argv[i])) {
            out << "Usage: " << program.name << conventions.programFileEnding << " [";
            conventions.writeHelpOptions(out);
            out << " | --version]\n";
            program.writeUsageText(out);
            out << "The manual: ";
            conventions.writeManualPlace(out, program.name);
            out << '.' << std::endl;
            return CommandLineAnswer::usage;
        }
    }
    return CommandLineAnswer::none;
}

const char* answerWriteFailure(CommandLineAnswer answer) {
    return answer == CommandLineAnswer::version ? "cannot write the version"
                                                : "cannot write the usage";
}
