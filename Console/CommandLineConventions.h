#pragma once

// How a user of the platform asks a console program for its usage.
// CommandLineConventions-posix.cpp and CommandLineConventions-windows.cpp hold the two
// sides; the build takes one.

// True when `argument`, the whole of one command-line argument, asks for the usage:
// "--help" everywhere, and "/?" on Windows too. Anything else, even a near miss such as
// "--helpful" or "--hel", is no request; on POSIX "/?" is a path like any other.
bool asksForHelp(const char* argument);
