#pragma once

#include <iosfwd>

// How a user of the platform asks a console program for its usage, and how the usage names
// the program and its manual. CommandLineConventions-posix.cpp and
// CommandLineConventions-windows.cpp hold the two sides; the build takes one.

// True when `argument`, the whole of one command-line argument, asks for the usage:
// "--help" everywhere, and "/?" on Windows too. Anything else, even a near miss such as
// "--helpful" or "--hel", is no request; on POSIX "/?" is a path like any other.
bool asksForHelp(const char* argument);

// The options that asksForHelp takes, as a usage lists them: "--help" on POSIX,
// "/? | --help" on Windows.
const char* helpOptions();

// What follows a program's name in the name of its file, as a user types it to run the
// program: nothing on POSIX ("kestrane"), ".exe" on Windows ("kestrane.exe").
const char* programFileEnding();

// Writes to `out` where a user of the platform finds the manual of `program` (its name, as
// "kestrane"): on POSIX its manual page, and the README.txt of the Windows package for
// whoever runs it there; on Windows that README.txt, beside the program.
void writeManualPlace(std::ostream& out, const char* program);
