#include "CommandLineConventions.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <ostream>

bool CommandLineConventions::asksForHelp(const char* argument) const {
    return std::any_of(std::begin(helpArguments), std::end(helpArguments),
                       [argument](const char* help) {
                           return help != nullptr && std::strcmp(argument, help) == 0;
                       });
}

void CommandLineConventions::writeHelpOptions(std::ostream& out) const {
    const char* separator = "";
    for (const char* help : helpArguments) {
        if (help != nullptr) {
            out << separator << help;
            separator = " | ";
        }
    }
}

void CommandLineConventions::writeManualPlace(std::ostream& out, const char* program) const {
    for (const char* at = manualPlace; *at != '\0'; ++at) {
        if (*at == '%') {
            out << program;
        } else {
            out << *at;
        }
    }
}

const CommandLineConventions posixCommandLineConventions = {
    {"--help", nullptr}, "", "man % (on Windows, README.txt beside %.exe)"};

// "/?" is how Windows' own commands are asked for their usage, so a Windows user tries it
// first; "--help" stays for those who know the programs from elsewhere. Windows has no
// manual pages: the package's README.txt is the manual there.
const CommandLineConventions windowsCommandLineConventions = {
    {"/?", "--help"}, ".exe", "README.txt beside %.exe"};

void visitArguments(int argc, const char* const argv[], bool (*visit)(const char*, void*),
                    void* context) {
    for (int i = 1; i < argc; ++i) {
        if (!visit(argv[i], context)) {
            return;
        }
    }
}
