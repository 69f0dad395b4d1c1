#include "Usage.h"

#include <ostream>

namespace {

void writeUsageText(std::ostream& out) {
    out << "Builds an order of named systems and their components through a menu on\n"
           "standard input and output: A adds a system, B adds a component to a\n"
           "system, C lists the order, D quits.\n";
}

} // namespace

const CommandLineProgram morvidantCommandLine = {"morvidant", PROGRAM_VERSION, writeUsageText};
