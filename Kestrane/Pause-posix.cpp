#include "Pause.h"

#include "StandardStreams.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iterator>
#include <ostream>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's settings from before the wait, and those of the wait, for the signal
// handlers to put back and to set again. Both are set before any handler is installed, and
// read again only by the Ctrl-Z handler, after a stop (stty may have changed them).
termios savedSettings;
termios keyAtATime;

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

// Room for every signal number, the real-time ones included.
constexpr int signalLimit = 128;
struct sigaction previousActions[signalLimit];
bool handled[signalLimit] = {};
// The signals of `handled`. Every handler runs with all of them blocked, so that none runs
// inside another (a flood of SIGTSTP would otherwise nest the stop without end), and the
// final restore blocks them all, so that none sets the wait's settings again after it.
sigset_t handledSignals;

// Applies `settings`, again when a signal breaks the call off: SIGCONT does so to a wait
// that was started in the background and then brought to the foreground.
bool applySettings(int when, const termios& settings) {
    while (tcsetattr(STDIN_FILENO, when, &settings) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// The wait's settings made from `settings`: a key at a time, unechoed; signals stay on.
termios keyAtATimeFrom(const termios& settings) {
    termios keys = settings;
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    return keys;
}

// Whether this process is in the terminal's foreground, where it may set the terminal and
// take its keys. A job in the background leaves the terminal to the one in front of it.
bool inForeground() {
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

// Whether `stop` (SIGTTOU, SIGTTIN) cannot stop this process when it uses the terminal from
// the background: ignored or blocked, as the program started.
bool stopHeldOff(int stop) {
    struct sigaction action = {};
    sigset_t blocked;
    sigemptyset(&blocked);
    return sigaction(stop, nullptr, &action) != 0 || action.sa_handler == SIG_IGN ||
           (sigprocmask(SIG_BLOCK, nullptr, &blocked) == 0 && sigismember(&blocked, stop) == 1);
}

// Whether the terminal holds exactly the wait's settings: nobody has set it since the wait
// did. (termios may hold fields beyond these, which tcgetattr need not fill alike.)
bool holdsKeyAtATime() {
    termios now = {};
    return tcgetattr(STDIN_FILENO, &now) == 0 && now.c_iflag == keyAtATime.c_iflag &&
           now.c_oflag == keyAtATime.c_oflag && now.c_cflag == keyAtATime.c_cflag &&
           now.c_lflag == keyAtATime.c_lflag &&
           std::equal(std::begin(now.c_cc), std::end(now.c_cc), std::begin(keyAtATime.c_cc));
}

// After a stop: what was set on the terminal meanwhile (stty, while it was stopped) is what
// the end of the wait puts back. A terminal that still holds the wait's own settings was
// left as the stop found it (SIGSTOP), and keeps the settings from before.
void takeSettingsMadeWhileStopped() {
    termios now = {};
    if (inForeground() && !holdsKeyAtATime() && tcgetattr(STDIN_FILENO, &now) == 0) {
        savedSettings = now;
        keyAtATime = keyAtATimeFrom(savedSettings);
    }
}

void setAction(int signalNumber, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_mask = handledSignals;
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

extern "C" void restoreAndEnd(int signalNumber) {
    // Every call in the handlers is async-signal-safe. In the background the wait's settings
    // are not in force (Ctrl-Z put the terminal back before it stopped), and setting the
    // terminal from there would stop the process with this signal held, so only a wait in
    // front puts them back: `kill %1` ends a stopped wait at once.
    if (inForeground()) {
        applySettings(TCSAFLUSH, savedSettings);
    }
    setAction(signalNumber, SIG_DFL);
    // Delivered as it is unblocked, inside the handler, while the other handled signals stay
    // blocked: a SIGCONT that came meanwhile never sets the wait's settings again.
    raiseOnce(signalNumber);
}

// Sets the wait's settings again once the wait is back in front; continued in the background
// (bg, or the SIGCONT that follows `kill`), it leaves the terminal alone until then.
void setKeyAtATimeInFront() {
    if (inForeground()) {
        applySettings(TCSANOW, keyAtATime);
    }
}

extern "C" void setKeyAtATimeAgain(int /*signalNumber*/) {
    const int savedErrno = errno;
    takeSettingsMadeWhileStopped();
    setKeyAtATimeInFront();
    errno = savedErrno;
}

extern "C" void restoreAndStop(int signalNumber) {
    const int savedErrno = errno;
    applySettings(TCSANOW, savedSettings);
    setAction(signalNumber, SIG_DFL);
    // Stops here; carries on once continued, as with fg.
    raiseOnce(signalNumber);
    // Blocked again before the handler is back, so that a stop that comes now waits until
    // this one has returned instead of running inside it.
    setBlocked(SIG_BLOCK, signalNumber);
    setAction(signalNumber, restoreAndStop);
    takeSettingsMadeWhileStopped();
    setKeyAtATimeInFront();
    errno = savedErrno;
}

// Takes `signalNumber` into the handled signals, unless the program was started with it
// ignored: then it stays ignored.
void takeSignal(int signalNumber) {
    if (signalNumber <= 0 || signalNumber >= signalLimit ||
        sigaction(signalNumber, nullptr, &previousActions[signalNumber]) != 0 ||
        previousActions[signalNumber].sa_handler == SIG_IGN) {
        return;
    }
    handled[signalNumber] = true;
    sigaddset(&handledSignals, signalNumber);
}

void handleSignals() {
    sigemptyset(&handledSignals);
    for (const int signalNumber : endingSignals) {
        takeSignal(signalNumber);
    }
#ifdef SIGRTMIN
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        takeSignal(signalNumber);
    }
#endif
    takeSignal(SIGTSTP);
    // Continued after a stop that could not be caught (SIGSTOP), the wait needs its
    // settings again as well.
    takeSignal(SIGCONT);
    // Installed once the set is whole, since each handler blocks all of it.
    for (int signalNumber = 1; signalNumber < signalLimit; ++signalNumber) {
        if (!handled[signalNumber]) {
            continue;
        }
        if (signalNumber == SIGTSTP) {
            setAction(signalNumber, restoreAndStop);
        } else if (signalNumber == SIGCONT) {
            setAction(signalNumber, setKeyAtATimeAgain);
        } else {
            setAction(signalNumber, restoreAndEnd);
        }
    }
}

void restoreSignals() {
    for (int signalNumber = 1; signalNumber < signalLimit; ++signalNumber) {
        if (handled[signalNumber]) {
            sigaction(signalNumber, &previousActions[signalNumber], nullptr);
            handled[signalNumber] = false;
        }
    }
}

// Reads one byte from standard input, waiting for it even when another program has left
// the terminal non-blocking. The read starts only once a key is there, so that the
// terminal's job control decides at that moment whether the key is this process's. A wait
// that has lost the foreground otherwise than by a stop (its script killed, the shell took
// the terminal back) looks every quarter of a second and then reads too: a job in the
// background is stopped there until fg, one that no shell knows any more is refused (EIO)
// and ends the wait, so that the terminal is put back for whoever holds it.
void readOneKey() {
    constexpr int lookEvery = 250; // milliseconds
    char key = 0;
    while (true) {
        pollfd input = {STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, lookEvery);
        if (ready < 0) {
            if (errno != EINTR) {
                return;
            }
            continue;
        }
        if (ready == 0 && inForeground()) {
            continue;
        }
        if (!inForeground() && stopHeldOff(SIGTTIN)) {
            // Reading from the background would not stop it but fail: it waits to be
            // brought to the front instead, looking again a quarter of a second later.
            poll(nullptr, 0, lookEvery);
            continue;
        }
        if (read(STDIN_FILENO, &key, 1) >= 0 ||
            (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return;
        }
    }
}

// Waits for one byte from the terminal on standard input, unbuffered and unechoed. Signals
// stay enabled so that Ctrl-C still interrupts; the handlers put the settings back first.
void waitForKeyAtTerminal() {
    // A job in the background is stopped by its first setting of the terminal (SIGTTOU)
    // until it is brought to the front. One that cannot be stopped so (SIGTTOU ignored or
    // blocked), or whose terminal is not its own (another session), would take the terminal
    // from under whoever holds it: it leaves it alone and does not wait.
    if (!inForeground() && (tcgetpgrp(STDIN_FILENO) < 0 || stopHeldOff(SIGTTOU))) {
        return;
    }
    if (tcgetattr(STDIN_FILENO, &savedSettings) != 0) {
        return;
    }
    keyAtATime = keyAtATimeFrom(savedSettings);
    handleSignals();

    // TCSAFLUSH also drops keys typed before the prompt appeared. tcsetattr reports success
    // when any change took, so read back what the terminal really does.
    termios applied = {};
    if (applySettings(TCSAFLUSH, keyAtATime) && tcgetattr(STDIN_FILENO, &applied) == 0 &&
        (applied.c_lflag & (ICANON | ECHO)) == 0) {
        readOneKey();
    }

    // A signal that comes from here on waits until the settings are back, and the actions
    // that the program started with too, and then takes one of those. TCSAFLUSH drops the
    // rest of a key that sends several bytes, such as an arrow. A wait in the background
    // (its shell took the terminal back when its script was killed) puts them back only
    // while the terminal still holds the wait's own: then nobody else has set it, and it
    // would stay without echo (dash); a shell that has set it for itself (bash's line
    // editor) keeps its own; what was typed meanwhile is the shell's, and is not dropped.
    // SIGTTOU is blocked too, so that the terminal takes them even from the background.
    sigset_t ending = handledSignals;
    sigaddset(&ending, SIGTTOU);
    sigset_t previousMask;
    sigprocmask(SIG_BLOCK, &ending, &previousMask);
    if (inForeground()) {
        applySettings(TCSAFLUSH, savedSettings);
    } else if (holdsKeyAtATime()) {
        applySettings(TCSANOW, savedSettings);
    }
    restoreSignals();
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
}

} // namespace

void pauseConsole(std::ostream& out) {
    out << pausePrompt << std::flush;
    // Only a person who sees the report at the terminal presses the key: with the report in
    // a file or a pipe (`kestrane | less`) the terminal is left alone, to whoever reads it.
    if (standardInputIsConsole() && standardOutputIsConsole()) {
        waitForKeyAtTerminal();
    }
    out << std::endl;
}
