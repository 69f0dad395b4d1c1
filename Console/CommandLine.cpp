#include "CommandLine.h"

#include "CommandLineConventions.h"

#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <vector>

CommandLineAnswer answerCommandLine(int argc, const char* const argv[],
                                    const CommandLineProgram& program, std::ostream& out) {
    std::vector<std::string> arguments;
    std::vector<const char*> pointers;
    try {
        if (platformCommandLineArguments(arguments)) {
            for (const std::string& argument : arguments) {
                pointers.push_back(argument.c_str());
            }
        }
    } catch (const std::bad_alloc&) {
        // Without the memory for the platform's own arguments, main's decide, as they
        // would on any other platform.
        pointers.clear();
    }
    if (!pointers.empty()) {
        argc = static_cast<int>(pointers.size());
        argv = pointers.data();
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
