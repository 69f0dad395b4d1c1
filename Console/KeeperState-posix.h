#pragma once

// What the terminal keeper (TerminalKeeper-posix.cpp) shares with its signal handlers
// (KeeperSignals-posix.cpp) and the settings they both set (TerminalSettings-posix.cpp).
// POSIX only: included by those three units alone.

#include <csignal>
#include <cstddef>
#include <termios.h>

namespace keeping {

// Room for every signal number, the real-time ones included.
constexpr int signalLimit = 128;
// Room for a way past the answer: a few cursor moves.
constexpr std::size_t wayLimit = 64;

// What the keeper shares with its signal handlers, in one place. The keeper reads and writes
// it only with `heldSignals` blocked (a SignalsHeldOff in scope), and every handler runs with
// them all blocked, so that none of it is ever seen half-written and no handler runs inside
// another.
struct KeeperState {
    // Whether a keeper exists: at most one does, since the handlers share this state. Written
    // by the keeper alone, before the handlers are installed and after they are taken away.
    bool kept = false;
    // The settings given back: those found when the mode was last set (the first time, or
    // again after stty changed them while the program was behind). Written by holdState(),
    // read by giveBack(): both run in the keeper and in every handler.
    termios shellSettings = {};
    // The mode as the terminal holds it once set: what tells whether nobody has set it since.
    // Written by holdState(), read by holdsMode(). Until then all zero, which no terminal
    // holds (its speed would be 0, a hang-up).
    termios modeSettings = {};
    // The local and input modes that the mode clears (set before the handlers are installed).
    tcflag_t clearedModes = 0;
    tcflag_t clearedInputModes = 0;
    // Whether the mode now keeps signals and flow control off, so that Ctrl-C, Ctrl-\,
    // Ctrl-Z, Ctrl-S and Ctrl-Q come as bytes. Written by the keeper alone, with the handlers held
    // off; read by holdState().
    bool signalKeysAsBytes = false;
    // How holdState() sets the mode: TCSAFLUSH the first time in the single-key mode
    // (dropping keys typed before it), else TCSANOW, which drops nothing. How giveBack()
    // gives the settings back in front: TCSAFLUSH in the single-key mode (the rest of an
    // arrow key), else TCSANOW. The constructor writes both, and holdState() the first once
    // it has set the mode.
    int setWhen = TCSANOW;
    int giveBackWhen = TCSANOW;
    // Set when the terminal was given away or the program continued (the stop and SIGCONT
    // handlers, and giveBack()), and when the window changed (the SIGWINCH handler); the
    // reader clears each as it reports it.
    volatile sig_atomic_t givenAway = 0;
    volatile sig_atomic_t windowChanged = 0;
    // The actions that the handled signals had before, and which are handled: written by the
    // keeper alone, before the handlers are installed and after they are taken away.
    struct sigaction previousActions[signalLimit] = {};
    bool handled[signalLimit] = {};
    // The handled signals, and SIGTTOU so that the settings can be given back from behind
    // (where setting the terminal would otherwise stop the process): the mask of every
    // handler, of the keeper's own work on the terminal, and of the final give-back, after
    // which no handler can set the mode again.
    sigset_t heldSignals = {};
    // The cursor moves that take it from where it stands past the answer shown, for a
    // signal's end or stop to write first, so that what the shell writes then never covers
    // the answer: to just after its end, and to the start of the row below it. Written by the
    // keeper alone, with the handlers held off; `wayKnown` is false while no answer is shown
    // (or the cursor has moved since), and then nothing is written.
    bool wayKnown = false;
    char wayToItsEnd[wayLimit] = {};
    std::size_t wayToItsEndSize = 0;
    char wayBelow[wayLimit] = {};
    std::size_t wayBelowSize = 0;
};

// The one state, defined beside the handlers (KeeperSignals-posix.cpp).
extern KeeperState state;

} // namespace keeping
