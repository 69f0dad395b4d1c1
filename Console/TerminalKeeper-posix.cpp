#include "TerminalKeeper.h"

#include "KeeperSignals-posix.h"
#include "KeeperState-posix.h"
#include "SignalsHeldOff-posix.h"
#include "TerminalSettings-posix.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

using keeping::giveBack;
using keeping::handleSignals;
using keeping::holdsMode;
using keeping::holdState;
using keeping::inFront;
using keeping::modeFrom;
using keeping::restoreSignals;
using keeping::setMode;
using keeping::SignalsHeldOff;
using keeping::state;
using keeping::stopHeldOff;
using keeping::wayLimit;

namespace {

// Waits until standard input has bytes, or (`input` false) only for the time, for at most
// `limit`, with the signal mask `waiting`: a signal breaks it off at once. What pselect
// returns: above 0 when bytes came, 0 when the time passed, -1 when broken off or failed.
int waitOnInput(bool input, const timespec& limit, const sigset_t& waiting) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(STDIN_FILENO, &ready);
    return pselect(input ? STDIN_FILENO + 1 : 0, input ? &ready : nullptr, nullptr, nullptr, &limit,
                   &waiting);
}

// How many bytes wait on standard input, so that as many reads of one return at once: at
// least 1 while any do where the terminal does not say how many; 0 when it cannot tell.
std::size_t bytesWaiting() {
#ifdef FIONREAD
    int count = 0;
    return ioctl(STDIN_FILENO, FIONREAD, &count) == 0 && count > 0 ? static_cast<std::size_t>(count)
                                                                   : 0;
#else
    const timespec now = {0, 0};
    sigset_t mask;
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    return waitOnInput(true, now, mask) > 0 ? 1 : 0;
#endif
}

// Reads at most `size` bytes of those waiting, and none after the first of `lastBytes`: the
// terminal keeps the rest for whoever reads it next (no call gives bytes back to a terminal
// everywhere), so with any `lastBytes` it reads one byte at a time. At least one byte is
// read, which a wait has found there; what read returns when that one fails.
ssize_t readNoFurther(char* buffer, std::size_t size, std::string_view lastBytes) {
    if (lastBytes.empty()) {
        return read(STDIN_FILENO, buffer, size);
    }
    std::size_t count = 0;
    std::size_t waiting = 1;
    while (count < size) {
        if (waiting == 0) {
            waiting = bytesWaiting();
            if (waiting == 0) {
                break;
            }
        }
        const ssize_t got = read(STDIN_FILENO, buffer + count, 1);
        if (got <= 0) {
            return count > 0 ? static_cast<ssize_t>(count) : got;
        }
        --waiting;
        if (lastBytes.find(buffer[count++]) != std::string_view::npos) {
            break;
        }
    }
    return static_cast<ssize_t>(count);
}

// The look again every tenth of a second finds what no signal tells: bash's fg of a job that
// it takes for running only gives it the terminal, and a shell takes its terminal back when a
// script is killed.
constexpr timespec lookAgain = {0, 100000000L}; // a tenth of a second

// What one look at the terminal's input came to.
struct ReadOutcome {
    // The bytes read, 0 at the end of the input; -1 when none were.
    long count = -1;
    // When none were: the errno of the failure, or 0 when the keeper only looks again (no
    // byte came in time, a signal broke the wait or the read off, or a terminal left
    // non-blocking had none yet).
    int failure = 0;
};

// The outcome of a read that returned `count`, with errno as the read left it.
ReadOutcome outcomeOf(ssize_t count) {
    if (count >= 0) {
        return {static_cast<long>(count), 0};
    }
    const bool again = errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
    return {-1, again ? 0 : errno};
}

// In front: waits until bytes are typed, with the handlers let through (`waiting`), then
// reads them; bytes are there once the wait says so, so the read does not block, not even
// on a terminal left non-blocking.
ReadOutcome readInFront(char* buffer, std::size_t size, std::string_view lastBytes,
                        const sigset_t& waiting) {
    if (waitOnInput(true, lookAgain, waiting) <= 0) {
        return {};
    }
    return outcomeOf(readNoFurther(buffer, size, lastBytes));
}

// Behind: a read stops the program (SIGTTIN) until fg. The handlers are let through while
// it waits, so that `kill %1` ends it at once. A job that no shell knows any more (its
// script killed) is refused, which ends the wait, so that the terminal is given back to
// whoever holds it then. With `lastBytes` it reads a byte at most: brought to the front
// meanwhile, it reads no further than it may. With SIGTTIN ignored or blocked, a read from
// behind would fail rather than stop: it waits to be brought to the front instead.
ReadOutcome readFromBehind(char* buffer, std::size_t size, std::string_view lastBytes,
                           const SignalsHeldOff& heldOff) {
    if (stopHeldOff(SIGTTIN, heldOff.letThrough())) {
        waitOnInput(false, lookAgain, heldOff.letThrough());
        return {};
    }
    heldOff.letThroughNow();
    // The outcome is taken before the signals are held off again, which may change errno.
    const ReadOutcome outcome = outcomeOf(read(STDIN_FILENO, buffer, lastBytes.empty() ? size : 1));
    heldOff.holdOffAgain();
    return outcome;
}

// In front: takes into `events` what changed at the terminal since the last report (the
// terminal given away and back, a new width, of which `knownColumns` is the last reported),
// and whether anything did.
bool takeChanges(TerminalEvents& events, int& knownColumns) {
    if (state.givenAway != 0) {
        state.givenAway = 0;
        events.redraw = true;
    }
    if (state.windowChanged != 0 || events.redraw) {
        state.windowChanged = 0;
        const int now = TerminalKeeper::columns();
        events.resized = now != knownColumns;
        events.columns = now;
        knownColumns = now;
    }
    return events.redraw || events.resized;
}

} // namespace

TerminalKeeper::TerminalKeeper(Mode mode) {
    // One keeper at a time: a second would share the handlers' state with the first, so it
    // takes nothing and leaves the first as it was.
    if (state.kept) {
        return;
    }
    // A job behind that SIGTTOU cannot stop was started to keep off the terminal, and a
    // terminal of another session (or no terminal) is not this program's: either way it takes
    // nothing.
    sigset_t started;
    sigemptyset(&started);
    sigprocmask(SIG_BLOCK, nullptr, &started);
    if ((!inFront() && (tcgetpgrp(STDIN_FILENO) < 0 || stopHeldOff(SIGTTOU, started))) ||
        tcgetattr(STDIN_FILENO, &state.shellSettings) != 0) {
        return;
    }
    state.modeSettings = termios();
    const bool singleKey = mode == Mode::singleKey;
    state.clearedModes = ICANON | ECHO | (singleKey ? 0 : IEXTEN);
    // CR stays turned into LF as the shell has it, so that what is typed ahead of the shell
    // reaches it with the line ends it takes, whenever the program ends; only while a line
    // editor takes the next byte as it is (takeSignalKeysAsBytes) does CR come as CR.
    state.clearedInputModes = 0;
    state.setWhen = singleKey ? TCSAFLUSH : TCSANOW;
    state.giveBackWhen = state.setWhen;
    state.givenAway = 0;
    state.windowChanged = 0;
    state.signalKeysAsBytes = false;
    state.wayKnown = false;
    handleSignals();
    const SignalsHeldOff heldOff;
    holding = holdState();
    if (holding) {
        state.kept = true;
    } else {
        restoreSignals(); // GCOVR_EXCL_LINE: a terminal that refuses the mode
    }
    // The width taken before a stop can come: one that comes as the signals are let through
    // and a resize while stopped are then reported after fg, as any other.
    knownColumns = columns();
}

TerminalKeeper::~TerminalKeeper() {
    if (!holding) {
        return;
    }
    // A signal that comes from here on waits until the settings are back, and the actions
    // that the program started with too, and then takes one of those.
    const SignalsHeldOff heldOff;
    giveBack(state.giveBackWhen);
    restoreSignals();
    state.kept = false;
}

bool TerminalKeeper::holds() const {
    return holding;
}

// Not const: it changes the mode that the keeper holds, which lives beside the handlers rather
// than in the object.
// NOLINTNEXTLINE(readability-make-member-function-const)
void TerminalKeeper::takeSignalKeysAsBytes(bool asBytes) {
    if (!holding || asBytes == state.signalKeysAsBytes) {
        return;
    }
    const SignalsHeldOff heldOff;
    state.signalKeysAsBytes = asBytes;
    // Set at once where the terminal holds the mode; elsewhere (behind, or set by someone
    // else meanwhile) the next look sets it so.
    if (inFront() && holdsMode()) {
        setMode(TCSANOW, modeFrom(state.shellSettings));
    }
}

// Not const, as takeSignalKeysAsBytes.
// NOLINTNEXTLINE(readability-make-member-function-const)
void TerminalKeeper::keepWayPastTheAnswer(std::string_view toItsEnd, std::string_view below) {
    // (Only the keeper that holds the terminal owns the handlers' state.)
    if (holding) {
        const SignalsHeldOff heldOff;
        state.wayKnown = toItsEnd.size() <= wayLimit && below.size() <= wayLimit;
        if (state.wayKnown) {
            std::copy(toItsEnd.begin(), toItsEnd.end(), state.wayToItsEnd);
            state.wayToItsEndSize = toItsEnd.size();
            std::copy(below.begin(), below.end(), state.wayBelow);
            state.wayBelowSize = below.size();
        }
    }
}

// NOLINTNEXTLINE(readability-make-member-function-const)
void TerminalKeeper::forgetWayPastTheAnswer() {
    if (holding) {
        const SignalsHeldOff heldOff;
        state.wayKnown = false;
    }
}

int TerminalKeeper::columns() {
#ifdef TIOCGWINSZ
    winsize size = {};
    if (ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) {
        return size.ws_col;
    }
#endif
    return 0;
}

// A member, though its state lives beside the handlers: only a keeper has taken the settings.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
TerminalKeys TerminalKeeper::shellKeys() const {
    termios shell;
    {
        const SignalsHeldOff held;
        shell = state.shellSettings;
    }
    const auto key = [&shell](std::size_t index) {
        const cc_t value = shell.c_cc[index];
#ifdef _POSIX_VDISABLE
        if (value == static_cast<cc_t>(_POSIX_VDISABLE)) {
            return -1; // disabled: no key
        }
#endif
        return static_cast<int>(value);
    };
    TerminalKeys keys;
    keys.erase = key(VERASE);
    keys.kill = key(VKILL);
    // Beyond POSIX, but where nearly every terminal has them; its line mode takes them only
    // with the extended input processing on (stty iexten), and so do we.
    if ((shell.c_lflag & IEXTEN) != 0) {
#ifdef VWERASE
        keys.wordErase = key(VWERASE);
#endif
#ifdef VLNEXT
        keys.literalNext = key(VLNEXT);
#endif
    }
    return keys;
}

long TerminalKeeper::readTyped(char* buffer, std::size_t size, TerminalEvents& events,
                               const char*& reason, std::string_view lastBytes) {
    events = TerminalEvents();
    // Between the waits, the keeper looks at the terminal and reads with the handlers held
    // off, so that none can give the terminal away between a look and what follows it.
    const SignalsHeldOff heldOff;
    // -1, with this reason, when the look ends because the terminal refuses the mode.
    long got = -1;
    reason = "the terminal refuses the settings for typing";
    // Before each look the handlers of the signals that came since the last one run, so that
    // what is reported is all that happened: the SIGCONT that continued a stop is still
    // pending when the stop's handler returns, and would otherwise report the same return to
    // the front a second time, after the redraw.
    for (heldOff.runHeldHandlers(); holdState(); heldOff.runHeldHandlers()) {
        const bool front = inFront();
        if (front && takeChanges(events, knownColumns)) {
            got = 0;
            break;
        }
        const ReadOutcome outcome = front
                                        ? readInFront(buffer, size, lastBytes, heldOff.letThrough())
                                        : readFromBehind(buffer, size, lastBytes, heldOff);
        if (outcome.count >= 0) {
            got = outcome.count;
            break;
        }
        if (outcome.failure != 0) {
            reason = std::strerror(outcome.failure);
            break;
        }
    }
    return got;
}

bool TerminalKeeper::waitForKey() {
    char key = 0;
    TerminalEvents events;
    const char* reason = nullptr;
    while (true) {
        const long got = readTyped(&key, 1, events, reason, {});
        if (got != 0 || !(events.redraw || events.resized)) {
            return got > 0;
        }
    }
}

bool TerminalKeeper::waitForTyped(int milliseconds) const {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // As in readTyped: the handlers held off but while it waits.
    const SignalsHeldOff heldOff;
    while (true) {
        if (!inFront() || state.givenAway != 0) {
            return true; // readTyped waits behind, and reports the terminal back
        }
        if (state.windowChanged != 0) {
            if (columns() != knownColumns) {
                return true;
            }
            state.windowChanged = 0; // the same width, which readTyped would not report either
        }
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            return false;
        }
        const timespec limit = {static_cast<time_t>(left / 1000000000),
                                static_cast<long>(left % 1000000000)};
        const int got = waitOnInput(true, limit, heldOff.letThrough());
        if (got > 0 || (got < 0 && errno != EINTR)) {
            return true;
        }
    }
}
