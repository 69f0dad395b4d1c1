/*
 * Formats the failure through C stdio's %s, so no argument may be null.
 */
#include "Failure.h"

#include <cstdio>

void reportFailure(const char* program, const char* what, const char* reason) {
    std::fprintf(stderr, "%s: %s: %s\n", program, what, reason);
    std::fflush(stderr);
}
