#pragma once

#include <iosfwd>

// What kestrane's command line may ask for besides its work: its version, or a short usage.

// Writes "kestrane <version>" for --version, or the usage for an argument that asks for
// help (asksForHelp: --help, and /? on Windows), to `out`, for the first argument that is
// either; true when it wrote one, and the program is then done. Every other argument is
// ignored. The usage names the program, its help options and its manual as the platform
// does (CommandLineConventions: kestrane.exe and /? on Windows).
bool answerCommandLine(int argc, const char* const argv[], std::ostream& out);
