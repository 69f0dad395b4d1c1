#include "CommandLineConventions.h"

#include <cstring>
#include <ostream>

// "/?" is how Windows' own commands are asked for their usage, so a Windows user tries it
// first; "--help" stays for those who know the programs from elsewhere.
bool asksForHelp(const char* argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "/?") == 0;
}

const char* helpOptions() {
    return "/? | --help";
}

const char* programFileEnding() {
    return ".exe";
}

// Windows has no manual pages: the package's README.txt is the manual there.
void writeManualPlace(std::ostream& out, const char* program) {
    out << "README.txt beside " << program << programFileEnding();
}
