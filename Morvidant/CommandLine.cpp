/*
 * Scans the arguments in order and answers the first version or help request on the given stream;
 * the result tells the caller whether one was answered.
 */
#include "CommandLine.h"

#include "CommandLineConventions.h"

#include <cstring>
#include <ostream>

bool answerCommandLine(int argc, const char* const argv[], std::ostream& out) {
    // Starts at 1 to pass over the program's own name; in "x --version" the unknown "x" is skipped
    // and the version still printed.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            out << "morvidant " << PROGRAM_VERSION << std::endl;
            return true;
        }
        if (asksForHelp(argv[i])) {
            out << "Usage: morvidant" << programFileEnding() << " [" << helpOptions()
                << " | --version]\n"
                   "Builds an order of named systems and their components through a menu on\n"
                   "standard input and output: A adds a system, B adds a component to a\n"
                   "system, C lists the order, D quits.\n"
                   "The manual: ";
            writeManualPlace(out, "morvidant");
            out << '.' << std::endl;
            return true;
        }
    }
    return false;
}
