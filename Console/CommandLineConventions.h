#pragma once

#include <iosfwd>

// How a user of a platform asks a console program for its usage, and how the usage names the
// program and its manual. Both platforms' conventions are data here, compiled everywhere, so
// that either usage can be written on any platform (the tests write Windows' natively); the
// platform's own is chosen by its unit, CommandLineConventions-posix.cpp or
// CommandLineConventions-windows.cpp, which the build takes.
struct CommandLineConventions {
    // The whole arguments that ask for the usage, in the order the usage lists them; an
    // unused place is null.
    const char* helpArguments[2];
    // What follows a program's name in the name of its file, as a user types it to run the
    // program: "" on POSIX ("kestrane"), ".exe" on Windows ("kestrane.exe").
    const char* programFileEnding;
    // Where a user finds a program's manual, each '%' standing for the program's name.
    const char* manualPlace;

    // True when `argument`, the whole of one command-line argument, asks for the usage. A
    // near miss such as "--helpful" or "--hel" is no request.
    bool asksForHelp(const char* argument) const;

    // Writes the arguments that asksForHelp takes as a usage lists them: "--help",
    // "/? | --help".
    void writeHelpOptions(std::ostream& out) const;

    // Writes where the manual of `program` (its name, as "kestrane") is.
    void writeManualPlace(std::ostream& out, const char* program) const;
};

// POSIX: "--help" alone, since "/?" is a path there like any other; the manual is the
// manual page, and the README.txt of the Windows package for whoever runs it there.
extern const CommandLineConventions posixCommandLineConventions;

// Windows: "/?" as Windows' own commands take it, and "--help"; programs are named with
// ".exe", and the manual is the package's README.txt beside them.
extern const CommandLineConventions windowsCommandLineConventions;

// The conventions of the platform that the program was built for.
const CommandLineConventions& platformCommandLineConventions();

// Calls visit(argument, context) with each argument after the program's path in turn, until
// visit returns false. On Windows, where `argc` and `argv` are main's own, they come from the
// wide command line: the C runtime's argv is in the ANSI code page, whose best fit turns a
// character it lacks into a look-alike, so that a full-width slash and question mark (U+FF0F
// U+FF1F), or two minus signs (U+2212) and "help", would be "/?" or "--help" there. An
// argument that holds a character beyond ASCII, or more than 15 characters, can be no option
// and comes as "". They are argv's on POSIX, for arguments that are not main's own (a test's),
// and where Windows cannot split its command line. Allocates nothing.
void visitPlatformArguments(int argc, const char* const argv[], bool (*visit)(const char*, void*),
                            void* context);

// Calls visit(argument, context) with each of argv's arguments after the program's path in
// turn, until visit returns false: the platforms' visit where argv stands.
void visitArguments(int argc, const char* const argv[], bool (*visit)(const char*, void*),
                    void* context);
