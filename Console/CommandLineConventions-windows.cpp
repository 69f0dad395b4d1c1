#include "CommandLineConventions.h"

const CommandLineConventions& platformCommandLineConventions() {
    return windowsCommandLineConventions;
}
