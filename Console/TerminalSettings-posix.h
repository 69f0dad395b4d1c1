#pragma once

// The terminal's settings as the keeper and its handlers set them: the mode in front, the
// shell's settings behind (KeeperState-posix.h holds what they set them from). POSIX only: for
// the terminal keeper's units. Each runs with the handled signals blocked, in the keeper or in
// a handler, and every call in it is async-signal-safe.

#include <csignal>
#include <termios.h>

namespace keeping {

// Whether this process is in the terminal's foreground, where it may set the terminal and
// take its keys. A job behind leaves the terminal to the one in front of it.
bool inFront();

// Whether `stop` (SIGTTOU, SIGTTIN) cannot stop this process when it uses the terminal from
// behind: ignored, or blocked in `mask`, as the program started.
bool stopHeldOff(int stop, const sigset_t& mask);

// Whether the terminal holds exactly the mode: nobody has set it since the keeper did.
bool holdsMode();

// Gives the shell's settings back where the terminal holds the mode: in front as `when`
// says, behind without dropping what was typed to the shell. A terminal that someone else
// has set since (bash's line editor) keeps what they set.
void giveBack(int when);

// The mode made from the shell's settings `shell`.
termios modeFrom(const termios& shell);

// Sets `mode` as `when` says and keeps what the terminal then holds as the mode. False when
// it refuses the mode.
bool setMode(int when, const termios& mode);

// Makes the terminal hold what it must now: the mode in front, the shell's settings behind.
// What it holds in front, when that is not the mode, is the shell's (as stty left it): it is
// what giveBack() gives back from then on. False when the terminal refuses the mode; then it
// keeps the shell's settings.
bool holdState();

} // namespace keeping
