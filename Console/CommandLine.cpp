/*
 * Scans the arguments in order and stops at the first that asks for the version or the usage,
 * taking the platform's wording from CommandLineConventions.
 */
#include "CommandLine.h"

#include "CommandLineConventions.h"

#include <cstring>
#include <ostream>

bool answerCommandLine(int argc, const char* const argv[], const CommandLineProgram& program,
                       std::ostream& out) {
    // Starts at 1 because argv[0] is by convention the program's name; an argc of 0 skips the
    // loop.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            out << program.name << ' ' << program.version << std::endl;
            return true;
        }
        if (asksForHelp(argv[i])) {
            out << "Usage: " << program.name << programFileEnding() << " [" << helpOptions()
                << " | --version]\n";
            program.writeUsageText(out);
            out << "The manual: ";
            writeManualPlace(out, program.name);
            out << '.' << std::endl;
            return true;
        }
    }
    return false;
}
