#pragma once

// What differs between Windows and POSIX consoles. Console.cpp holds both sides; it is the
// only file that knows which platform it is built for.

// Holds the console open after the report until a key is pressed.
//
// On Windows it runs the command interpreter's "pause". Elsewhere it writes
// "Press any key to continue . . . ", waits for a single key press (no Enter, no echo) when
// standard input is a terminal, and ends the line. The terminal's settings are restored
// however the wait ends, a signal such as Ctrl-C included. When standard input is not a
// terminal nobody can press a key, so it neither waits nor reads.
void pauseConsole();
