#include "CommandLine.h"

#include "CommandLineConventions.h"

#include <cstring>
#include <ostream>

CommandLineAnswer answerCommandLine(int argc, const char* const argv[],
                                    const CommandLineProgram& program, std::ostream& out) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            out << program.name << ' ' << program.version << std::endl;
            return CommandLineAnswer::version;
        }
        if (asksForHelp(argv[i])) {
            out << "Usage: " << program.name << programFileEnding() << " [" << helpOptions()
                << " | --version]\n";
            program.writeUsageText(out);
            out << "The manual: ";
            writeManualPlace(out, program.name);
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
