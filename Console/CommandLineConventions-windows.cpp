#include "CommandLineConventions.h"

#include <cstring>

// "/?" is how Windows' own commands are asked for their usage, so a Windows user tries it
// first; "--help" stays for those who know the programs from elsewhere.
bool asksForHelp(const char* argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "/?") == 0;
}
