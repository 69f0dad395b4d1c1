/*
 * Gives the POSIX answers as string literals, which callers must not free.
 */
#include "CommandLineConventions.h"

#include <cstring>
#include <ostream>

bool asksForHelp(const char* argument) {
    return std::strcmp(argument, "--help") == 0;
}

const char* helpOptions() {
    return "--help";
}

const char* programFileEnding() {
    // Empty rather than null, because answerCommandLine streams it directly.
    return "";
}

void writeManualPlace(std::ostream& out, const char* program) {
    out << "man " << program << " (on Windows, README.txt beside " << program << ".exe)";
}
