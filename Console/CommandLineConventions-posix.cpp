/*
 * Ties the platform functions to the shared POSIX conventions and the plain argv walk.
 */
#include "CommandLineConventions.h"

const CommandLineConventions& platformCommandLineConventions() {
    return posixCommandLineConventions;
}

void visitPlatformArguments(int argc, const char* const argv[], bool (*visit)(const char*, void*),
                            void* context) {
    // With argc 0 or 1, visit is never called.
    visitArguments(argc, argv, visit, context);
}
