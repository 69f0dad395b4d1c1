#include "CommandLineConventions.h"

const CommandLineConventions& platformCommandLineConventions() {
    return posixCommandLineConventions;
}

bool visitPlatformArguments(int /*argc*/, const char* const* /*argv*/,
                            bool (* /*visit*/)(const char*, void*), void* /*context*/) {
    return false;
}
