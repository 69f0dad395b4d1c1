/*
 * Ties the program's name and version to a function that writes its usage.
 */
#include "Usage.h"

#include <ostream>

namespace {

void writeUsageText(std::ostream& out) {
    out << "Reads the trip in input.txt in the current directory, a destination line\n"
           "and then a cost line for each leg, writes one line per leg and the total\n"
           "cost to standard output, and then, at a console or terminal, waits for a key.\n";
}

} // namespace

// Stores the function itself; the text is written only when it is called.
const CommandLineProgram kestraneCommandLine = {"kestrane", PROGRAM_VERSION, writeUsageText};
