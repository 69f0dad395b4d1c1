#pragma once

#include <iosfwd>

// Holding the console, which differs between Windows and POSIX. Pause.cpp holds both sides.

// Holds the console open after the report until a key is pressed.
//
// On Windows it runs the command interpreter's "pause", after dropping keys pressed before
// it. Elsewhere it writes "Press any key to continue . . . " to `out`, waits for a single
// key press (no Enter, no echo) when standard input is a terminal, and ends the line. The
// terminal's settings are restored however the wait ends, a signal such as Ctrl-C
// included. When standard input is not a terminal nobody can press a key, so it neither
// waits nor reads.
void pauseConsole(std::ostream& out);
