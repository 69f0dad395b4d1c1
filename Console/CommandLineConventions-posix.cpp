#include "CommandLineConventions.h"

#include <cstring>

bool asksForHelp(const char* argument) {
    return std::strcmp(argument, "--help") == 0;
}
