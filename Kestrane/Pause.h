#pragma once

#include <iosfwd>

// Holding the console after the report, which differs between Windows and POSIX:
// Pause-windows.cpp and Pause-posix.cpp hold the two sides, and the build takes one.

// The prompt of the pause, as the command interpreter writes it in English.
inline constexpr char pausePrompt[] = "Press any key to continue . . . ";

// Writes the pause's prompt and, only when standard input and standard output are both the
// console or a terminal, waits for one key (no Enter, no echo); then it ends the line.
// Otherwise it writes the prompt and a line end to `out` and ends at once, reading nothing.
// On Windows the wait is the command interpreter's "pause", which writes the prompt in the
// language of that Windows; at a POSIX terminal the terminal keeper
// (TerminalKeeper.h) holds the terminal's settings for it, through signals and job control.
// Its manual page, kestrane(1), tells what a person sees in each case.
void pauseConsole(std::ostream& out);
