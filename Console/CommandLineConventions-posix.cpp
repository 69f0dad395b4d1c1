#include "CommandLineConventions.h"

const CommandLineConventions& platformCommandLineConventions() {
    return posixCommandLineConventions;
}

bool platformCommandLineArguments(std::vector<std::string>& /*arguments*/) {
    return false;
}
