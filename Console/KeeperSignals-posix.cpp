#include "KeeperSignals-posix.h"

#include "KeeperState-posix.h"
#include "TerminalSettings-posix.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <initializer_list>
#include <termios.h>
#include <unistd.h>

namespace keeping {

KeeperState state;

namespace {

// The signals whose default action ends the process, and which can be caught.
constexpr int endingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

void setAction(int signalNumber, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_mask = state.heldSignals;
    sigaction(signalNumber, &action, nullptr);
}

// A handler told where the signal came from.
void setAction(int signalNumber, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction action = {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO;
    action.sa_mask = state.heldSignals;
    sigaction(signalNumber, &action, nullptr);
}

void setBlocked(int how, int signalNumber) {
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signalNumber);
    sigprocmask(how, &one, nullptr);
}

// Has `signalNumber`, blocked while its handler runs, take its default action once. Raised
// while still blocked, it joins one of its kind that came meanwhile (a flood of Ctrl-Z)
// instead of following it, so that one fg ends the stop.
void raiseOnce(int signalNumber) {
    raise(signalNumber);
    // (cppcheck takes raise for a call that never returns, which it is only for a signal
    // that is not blocked and ends the process.)
    // cppcheck-suppress unreachableCode
    setBlocked(SIG_UNBLOCK, signalNumber);
}

// Writes `size` bytes of `bytes` to standard output, as far as it takes them at once: never
// waiting, so that output stopped (Ctrl-S) holds up no signal's end or stop. After a write
// that fails, output that the terminal holds stopped is started again (as Ctrl-Q would), and
// the rest written once more: the few bytes that keep the answer whole must come before what
// the shell writes next.
void writeOut(const char* bytes, std::size_t size) {
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    const bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
    if (blocking) {
        fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
    }
    bool mayStart = true;
    for (ssize_t written = 1; size > 0 && (written > 0 || mayStart);) {
        if (written <= 0) {
            mayStart = false;
            // A stop of the program's own first: Linux's TCOON starts output again only from
            // one, and from a stop by the key with it.
            tcflow(STDOUT_FILENO, TCOOFF);
            tcflow(STDOUT_FILENO, TCOON);
        }
        written = write(STDOUT_FILENO, bytes, size);
        if (written > 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
        }
    }
    if (blocking) {
        fcntl(STDOUT_FILENO, F_SETFL, flags);
    }
}

// Takes the cursor from the answer shown, in front, to where what follows must show: the
// `size` bytes of `way`, one of the ways kept. The way is then forgotten: the cursor stands
// elsewhere.
void leaveTheAnswer(const char* way, std::size_t size) {
    if (state.wayKnown && inFront()) {
        writeOut(way, size);
        state.wayKnown = false;
    }
}

// Every call in the handlers is async-signal-safe.
// GCOVR_EXCL_START: the handler that ends the process by its signal, and what it alone calls,
// run before coverage data can be written

// Whether the signal came from a key at the terminal rather than from a process (kill,
// raise).
bool fromTheTerminal(const siginfo_t* info) {
    if (info == nullptr || info->si_code == SI_USER || info->si_code == SI_QUEUE) {
        return false;
    }
#ifdef SI_TKILL
    if (info->si_code == SI_TKILL) {
        return false;
    }
#endif
    return true;
}

// Writes what the line mode echoes of the terminal's key `key` (the interrupt's, the quit's):
// its caret form, with the shell's echo of controls.
void echoKey(cc_t key) {
    const tcflag_t echoes = ECHO | ECHOCTL;
    if ((state.shellSettings.c_lflag & echoes) != echoes) {
        return;
    }
    char shown[2] = {static_cast<char>(key), '\0'};
    std::size_t size = 1;
    if (key < 0x20 || key == 0x7f) {
        shown[0] = '^';
        shown[1] = key == 0x7f ? '?' : static_cast<char>(key | 0x40);
        size = 2;
    }
    writeOut(shown, size);
}

extern "C" void giveBackAndEnd(int signalNumber, siginfo_t* info, void* /*context*/) {
    // Ctrl-C and Ctrl-\ are echoed after the answer, as the line mode does, and the shell
    // writes its line end; any other end leaves the row to the shell's lines.
    const bool key = signalNumber == SIGINT || signalNumber == SIGQUIT;
    const bool shown = state.wayKnown && inFront();
    if (key) {
        leaveTheAnswer(state.wayToItsEnd, state.wayToItsEndSize);
    } else {
        leaveTheAnswer(state.wayBelow, state.wayBelowSize);
    }
    if (key && shown && fromTheTerminal(info)) {
        echoKey(state.shellSettings.c_cc[signalNumber == SIGINT ? VINTR : VQUIT]);
    }
    giveBack(state.giveBackWhen);
    setAction(signalNumber, SIG_DFL);
    // Delivered as it is unblocked, inside the handler, while the other handled signals stay
    // blocked: a SIGCONT that came meanwhile never sets the mode again.
    raiseOnce(signalNumber);
}
// GCOVR_EXCL_STOP

extern "C" void giveBackAndStop(int signalNumber) {
    const int savedErrno = errno;
    // The shell's lines come below the answer; after fg it is drawn again below them.
    leaveTheAnswer(state.wayBelow, state.wayBelowSize);
    giveBack(TCSANOW);
    setAction(signalNumber, SIG_DFL);
    // Stops here; carries on once continued, as with fg.
    raiseOnce(signalNumber);
    // Blocked again before the handler is back, so that a stop that comes now waits until
    // this one has returned instead of running inside it.
    setBlocked(SIG_BLOCK, signalNumber);
    setAction(signalNumber, giveBackAndStop);
    holdState();
    errno = savedErrno;
}

// Continued (fg, bg, or after SIGSTOP, which no handler sees): the mode again in front, at
// once, and the shell's settings behind. Its coming also breaks off the keeper's wait.
extern "C" void holdStateAgain(int /*signalNumber*/) {
    const int savedErrno = errno;
    holdState();
    state.givenAway = 1;
    state.wayKnown = false; // the answer is drawn again
    errno = savedErrno;
}

extern "C" void noteWindowChange(int /*signalNumber*/) {
    state.windowChanged = 1;
}

// Takes `signalNumber` into the held signals, unless `keepIgnored` and the program was
// started with it ignored: then it stays ignored.
void takeSignal(int signalNumber, bool keepIgnored) {
    if (signalNumber <= 0 || signalNumber >= signalLimit ||
        sigaction(signalNumber, nullptr, &state.previousActions[signalNumber]) != 0 ||
        (keepIgnored && state.previousActions[signalNumber].sa_handler == SIG_IGN)) {
        return;
    }
    state.handled[signalNumber] = true;
    sigaddset(&state.heldSignals, signalNumber);
}

} // namespace

void handleSignals() {
    sigemptyset(&state.heldSignals);
    sigaddset(&state.heldSignals, SIGTTOU);
    for (const int signalNumber : endingSignals) {
        takeSignal(signalNumber, true);
    }
#ifdef SIGRTMIN
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        takeSignal(signalNumber, true);
    }
#endif
    // The stops that a terminal sends (Ctrl-Z, a read or a change of the terminal from
    // behind) and that kill can send at any time: each gives the shell its settings first.
    for (const int stop : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        takeSignal(stop, true);
    }
    // Ignoring these changes nothing that a person sees (SIGCONT continues all the same, and
    // SIGWINCH is ignored by default), so the keeper takes them whatever the start.
    takeSignal(SIGCONT, false);
#ifdef SIGWINCH
    takeSignal(SIGWINCH, false);
#endif
    // Installed once the set is whole, since each handler blocks all of it.
    for (int signalNumber = 1; signalNumber < signalLimit; ++signalNumber) {
        if (!state.handled[signalNumber]) {
            continue;
        }
        if (signalNumber == SIGTSTP || signalNumber == SIGTTIN || signalNumber == SIGTTOU) {
            setAction(signalNumber, giveBackAndStop);
        } else if (signalNumber == SIGCONT) {
            setAction(signalNumber, holdStateAgain);
#ifdef SIGWINCH
        } else if (signalNumber == SIGWINCH) {
            setAction(signalNumber, noteWindowChange);
#endif
        } else {
            setAction(signalNumber, giveBackAndEnd);
        }
    }
}

void restoreSignals() {
    for (int signalNumber = 1; signalNumber < signalLimit; ++signalNumber) {
        if (state.handled[signalNumber]) {
            sigaction(signalNumber, &state.previousActions[signalNumber], nullptr);
            state.handled[signalNumber] = false;
        }
    }
}

} // namespace keeping
