#include "CommandLine.h"

#include "CommandLineConventions.h"

#include <cstring>
#include <ostream>

bool answerCommandLine(int argc, const char* const argv[], const CommandLineProgram& program,
                       std::ostream& out) {
    return answerCommandLine(argc, argv, program, out, platformCommandLineConventions());
}

bool answerCommandLine(int argc, const char* const argv[], const CommandLineProgram& program,
                       std::ostream& out, const CommandLineConventions& conventions) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            out << program.name << ' ' << program.version << std::endl;
            return true;
        }
        if (conventions.asksForHelp(argv[i])) {
            out << "Usage: " << program.name << conventions.programFileEnding << " [";
            conventions.writeHelpOptions(out);
            out << " | --version]\n";
            program.writeUsageText(out);
            out << "The manual: ";
            conventions.writeManualPlace(out, program.name);
            out << '.' << std::endl;
            return true;
        }
    }
    return false;
}
