// Writes what a Windows build of a program writes for a command line that asks for its
// version or its usage, here on any platform, from the same table and usage writer as the
// program's own, under Windows' conventions: so a case's expected-windows.txt is written and
// checked natively (update-expected, and the case driver's --windows-command-line).
//
// Usage: windows_command_line PROGRAM [ARGUMENT...]
// PROGRAM is kestrane or morvidant. It ends with status 0 when the arguments ask for the
// version or the usage, 2 when they ask for neither (the program would do its work), and 1
// for an unknown program.

#include "CommandLine.h"
#include "CommandLineConventions.h"
#include "Kestrane/Usage.h"
#include "Morvidant/Usage.h"

#include <cstring>
#include <iostream>

namespace {

// The programs' own descriptions, by the name a user types.
const CommandLineProgram* programNamed(const char* name) {
    const CommandLineProgram* const programs[] = {&kestraneCommandLine, &morvidantCommandLine};
    for (const CommandLineProgram* program : programs) {
        if (std::strcmp(program->name, name) == 0) {
            return program;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    const CommandLineProgram* program = argc > 1 ? programNamed(argv[1]) : nullptr;
    if (program == nullptr) {
        std::cerr << "windows_command_line: name kestrane or morvidant\n";
        return 1;
    }
    // The program's own name stands first, as in its argv.
    const CommandLineAnswer answer =
        answerCommandLine(argc - 1, argv + 1, *program, std::cout, windowsCommandLineConventions);
    return answer != CommandLineAnswer::none ? 0 : 2;
}
