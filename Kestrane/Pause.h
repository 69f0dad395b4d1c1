#pragma once

#include <iosfwd>

// Holding the console, which differs between Windows and POSIX: Pause-windows.cpp and
// Pause-posix.cpp hold the two sides, and the build takes one.

// The prompt of the pause, as the command interpreter writes it in English.
inline constexpr char pausePrompt[] = "Press any key to continue . . . ";

// Holds the console open after the report until a key is pressed.
//
// It waits only when standard input and standard output are both the console or a
// terminal: with its input a file or a pipe nobody can press a key, and with the report in
// a file or a pipe nobody sees it, so it then writes pausePrompt and a line end to `out`
// and ends at once, reading nothing, on every platform alike. To wait, it writes pausePrompt
// to `out`, waits for a single key press (no Enter, no echo), and ends the line; on Windows
// it runs the command interpreter's "pause" instead, after dropping keys pressed before it,
// and pauses so only where the interpreter cannot be run.
//
// At a POSIX terminal it takes the terminal from the terminal keeper (TerminalKeeper.h) and
// behaves as a terminal program should: keys typed before the prompt are dropped; a
// terminal left non-blocking by another program is waited on all the same; Ctrl-Z puts the
// terminal's settings back and stops the program, and back in front (fg, also bash's fg of
// a job that bg left running, which sends no SIGCONT) it sets the single-key mode again and
// goes on waiting; started in the background, it sets the mode and waits once fg has
// brought it forward; and every signal whose default is to end the process puts the
// settings back first and then ends it, unless the signal was ignored when the program
// started. Its handlers never run inside one another. A job in the background leaves the
// terminal with the shell's settings: `kill %1` ends a stopped wait at once, a job started
// there that SIGTTOU cannot stop (ignored or blocked), or whose terminal is another
// session's, does not wait, and a wait left behind when its shell took the terminal back
// (its script killed) takes no key from the shell and puts the terminal back, unless the
// shell has set it for itself. What stty set while it was stopped is what it puts back at
// the end. Once the key has come, nothing sets the single-key mode again: a signal that
// arrives while the settings are put back waits until they are, and then has the effect it
// had when the program started.
void pauseConsole(std::ostream& out);
