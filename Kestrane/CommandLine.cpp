/*
 * Goes through the arguments in order and answers the first it knows, so with both --version and
 * --help given, the earlier one wins.
 */
#include "CommandLine.h"

#include "CommandLineConventions.h"

#include <cstring>
#include <ostream>

bool answerCommandLine(int argc, const char* const argv[], std::ostream& out) {
    // The program's name is in argv[0], so an argc of 0 or 1 gives false and writes nothing.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            out << "kestrane " << PROGRAM_VERSION << std::endl;
            return true;
        }
        if (asksForHelp(argv[i])) {
            out << "Usage: kestrane" << programFileEnding() << " [" << helpOptions()
                << " | --version]\n"
                   "Reads the trip in input.txt in the current directory, a destination line\n"
                   "and then a cost line for each leg, writes one line per leg and the total\n"
                   "cost to standard output, and then, at a console or terminal, waits for a key.\n"
                   "The manual: ";
            writeManualPlace(out, "kestrane");
            // The endl also flushes, so the usage is out before the return.
            out << '.' << std::endl;
            return true;
        }
    }
    return false;
}
