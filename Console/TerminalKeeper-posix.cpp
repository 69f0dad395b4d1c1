#include "TerminalKeeper.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

namespace {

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

KeeperState state;

// Holds the handled signals off from construction to destruction, then puts back the mask
// found: the keeper's looks at the terminal and what follows them are never broken off by a
// handler that gives the terminal away.
class SignalsHeldOff {
public:
    SignalsHeldOff() { sigprocmask(SIG_BLOCK, &state.heldSignals, &before); }
    SignalsHeldOff(const SignalsHeldOff&) = delete;
    SignalsHeldOff& operator=(const SignalsHeldOff&) = delete;
    ~SignalsHeldOff() { sigprocmask(SIG_SETMASK, &before, nullptr); }

    // The mask found, which lets the held signals through: for a wait that a signal breaks.
    const sigset_t& letThrough() const { return before; }

    // Lets the handlers of the signals that came while they were held off run now, then
    // holds them off again.
    void runHeldHandlers() const {
        sigprocmask(SIG_SETMASK, &before, nullptr);
        sigprocmask(SIG_BLOCK, &state.heldSignals, nullptr);
    }

private:
    sigset_t before = {};
};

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

// Whether this process is in the terminal's foreground, where it may set the terminal and
// take its keys. A job behind leaves the terminal to the one in front of it.
bool inFront() {
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

// Whether `stop` (SIGTTOU, SIGTTIN) cannot stop this process when it uses the terminal from
// behind: ignored, or blocked in `mask`, as the program started.
bool stopHeldOff(int stop, const sigset_t& mask) {
    struct sigaction action = {};
    return sigaction(stop, nullptr, &action) != 0 || action.sa_handler == SIG_IGN ||
           sigismember(&mask, stop) == 1;
}

// Whether the terminal holds exactly the mode: nobody has set it since the keeper did.
// (termios may hold fields beyond these, which tcgetattr need not fill alike.)
bool holdsMode() {
    termios now = {};
    return tcgetattr(STDIN_FILENO, &now) == 0 && now.c_iflag == state.modeSettings.c_iflag &&
           now.c_oflag == state.modeSettings.c_oflag && now.c_cflag == state.modeSettings.c_cflag &&
           now.c_lflag == state.modeSettings.c_lflag &&
           std::equal(std::begin(now.c_cc), std::end(now.c_cc),
                      std::begin(state.modeSettings.c_cc));
}

// Gives the shell's settings back where the terminal holds the mode: in front as `when`
// says, behind without dropping what was typed to the shell. A terminal that someone else
// has set since (bash's line editor) keeps what they set.
void giveBack(int when) {
    if (holdsMode()) {
        tcsetattr(STDIN_FILENO, inFront() ? when : TCSANOW, &state.shellSettings);
        state.givenAway = 1;
    }
}

// The mode made from the shell's settings `shell`.
termios modeFrom(const termios& shell) {
    termios mode = shell;
    mode.c_lflag &= ~state.clearedModes;
    mode.c_iflag &= ~state.clearedInputModes;
    if (state.signalKeysAsBytes) {
        mode.c_lflag &= ~static_cast<tcflag_t>(ISIG);
        // Flow control's stop and start keys (Ctrl-S, Ctrl-Q) come as bytes too; the shell's
        // IXON comes back with ISIG.
        mode.c_iflag &= ~static_cast<tcflag_t>(IXON);
    } else {
        mode.c_lflag |= ISIG;
    }
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

// Sets `mode` as `when` says and keeps what the terminal then holds as the mode. False when
// it refuses the mode. (tcsetattr reports success when any change took, so it reads back
// what the terminal does; every call on the terminal here runs with the handled signals
// blocked, so none is broken off.)
bool setMode(int when, const termios& mode) {
    return tcsetattr(STDIN_FILENO, when, &mode) == 0 &&
           tcgetattr(STDIN_FILENO, &state.modeSettings) == 0 &&
           (state.modeSettings.c_lflag & state.clearedModes) == 0 &&
           (state.modeSettings.c_iflag & state.clearedInputModes) == 0;
}

// Makes the terminal hold what it must now: the mode in front, the shell's settings behind.
// What it holds in front, when that is not the mode, is the shell's (as stty left it): it is
// what giveBack() gives back from then on. False when the terminal refuses the mode; then it
// keeps the shell's settings.
bool holdState() {
    if (!inFront()) {
        giveBack(TCSANOW);
        return true;
    }
    if (holdsMode()) {
        return true;
    }
    termios now = {};
    if (tcgetattr(STDIN_FILENO, &now) == 0) {
        state.shellSettings = now;
        if (setMode(state.setWhen, modeFrom(now))) {
            state.setWhen = TCSANOW;
            return true;
        }
        // GCOVR_EXCL_START: a terminal that refuses the mode (README, "Coverage")
        tcsetattr(STDIN_FILENO, TCSANOW, &state.shellSettings);
    }
    return false;
    // GCOVR_EXCL_STOP
}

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
// waiting, so that output stopped (Ctrl-S) holds up no signal's end or stop.
void writeOut(const char* bytes, std::size_t size) {
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    const bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
    if (blocking) {
        fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
    }
    for (ssize_t written = 1; size > 0 && written > 0;) {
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

// Reads at most `size` bytes of those waiting, one at a time, and none after the first of
// `lastBytes`: the terminal keeps the rest for whoever reads it next (no call gives bytes
// back to a terminal everywhere). At least one byte is read, which a wait has found there;
// what read returns when that one fails.
ssize_t readNoFurther(char* buffer, std::size_t size, std::string_view lastBytes) {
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

} // namespace

TerminalKeeper::TerminalKeeper(Mode mode) {
    // A second keeper would share the handlers' state with the first: it takes nothing. A job
    // behind that SIGTTOU cannot stop was started to keep off the terminal, and a terminal of
    // another session (or no terminal) is not this program's: either way it takes nothing.
    sigset_t started;
    sigemptyset(&started);
    sigprocmask(SIG_BLOCK, nullptr, &started);
    if (state.kept ||
        (!inFront() && (tcgetpgrp(STDIN_FILENO) < 0 || stopHeldOff(SIGTTOU, started))) ||
        tcgetattr(STDIN_FILENO, &state.shellSettings) != 0) {
        return;
    }
    state.modeSettings = termios();
    const bool singleKey = mode == Mode::singleKey;
    state.clearedModes = ICANON | ECHO | (singleKey ? 0 : IEXTEN);
    // A line editor takes CR for Enter itself, and keeps it as a byte after Ctrl-V.
    state.clearedInputModes = singleKey ? 0 : ICRNL;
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
    const sigset_t& waiting = heldOff.letThrough();
    long got = -1;
    reason = "the terminal refuses the settings for typing";
    // Before each look the handlers of the signals that came since the last one run, so that
    // what is reported is all that happened: the SIGCONT that continued a stop is still
    // pending when the stop's handler returns, and would otherwise report the same return to
    // the front a second time, after the redraw.
    for (heldOff.runHeldHandlers(); holdState(); heldOff.runHeldHandlers()) {
        const bool front = inFront();
        if (front && state.givenAway != 0) {
            state.givenAway = 0;
            events.redraw = true;
        }
        if (front && (state.windowChanged != 0 || events.redraw)) {
            state.windowChanged = 0;
            const int now = columns();
            events.resized = now != knownColumns;
            events.columns = now;
            knownColumns = now;
        }
        if (events.redraw || events.resized) {
            got = 0;
            break;
        }
        if (!front && stopHeldOff(SIGTTIN, waiting)) {
            // Reading from behind would not stop the program but fail: it waits to be
            // brought to the front instead.
            waitOnInput(false, lookAgain, waiting);
            continue;
        }
        ssize_t count = 0;
        if (front) {
            // Bytes are there once the wait says so, so the read does not block.
            if (waitOnInput(true, lookAgain, waiting) <= 0) {
                continue;
            }
            count = lastBytes.empty() ? read(STDIN_FILENO, buffer, size)
                                      : readNoFurther(buffer, size, lastBytes);
        } else {
            // Reading from behind stops the program (SIGTTIN) until fg; a job that no shell
            // knows any more (its script killed) is refused, and ends the wait, so that the
            // terminal is given back to whoever holds it. The handlers may run meanwhile:
            // `kill %1` ends it at once. (A byte at most: brought to the front meanwhile, it
            // reads no further than it may.)
            sigprocmask(SIG_SETMASK, &waiting, nullptr);
            count = read(STDIN_FILENO, buffer, lastBytes.empty() ? size : 1);
            const int readErrno = errno;
            sigprocmask(SIG_BLOCK, &state.heldSignals, nullptr);
            errno = readErrno;
        }
        if (count >= 0) {
            got = static_cast<long>(count);
            break;
        }
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            reason = std::strerror(errno);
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
