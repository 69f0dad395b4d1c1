#include "CommandLine.h"

#include "CommandLineConventions.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The platform's own arguments, where it gives them otherwise than main's argv, filled into
// `arguments`, as pointers into it; none where argv stands, or where memory ran out for them
// (main's then decide, as they would on any other platform).
std::vector<const char*> platformArgumentPointers(std::vector<std::string>& arguments) {
    std::vector<const char*> pointers;
    try {
        if (platformCommandLineArguments(arguments)) {
            pointers.resize(arguments.size());
            std::transform(arguments.begin(), arguments.end(), pointers.begin(),
                           [](const std::string& argument) { return argument.c_str(); });
        }
    } catch (const std::bad_alloc&) {
        pointers.clear();
    }
    return pointers;
}

} // namespace

CommandLineAnswer answerCommandLine(int argc, const char* const argv[],
                                    const CommandLineProgram& program, std::ostream& out) {
    std::vector<std::string> arguments;
    const std::vector<const char*> pointers = platformArgumentPointers(arguments);
    if (!pointers.empty()) {
        return answerCommandLine(static_cast<int>(pointers.size()), pointers.data(), program, out,
                                 platformCommandLineConventions());
    }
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
