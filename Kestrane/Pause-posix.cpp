#include "Pause.h"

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
// handlers to put back and to set again. Both are set before any handler is installed.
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

void setAction(int signalNumber, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

extern "C" void restoreAndEnd(int signalNumber) {
    // Every call in the handlers is async-signal-safe.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
    setAction(signalNumber, SIG_DFL);
    // Delivered once the handler returns, when the signal is no longer blocked.
    raise(signalNumber);
}

extern "C" void setKeyAtATimeAgain(int /*signalNumber*/) {
    const int savedErrno = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &keyAtATime);
    errno = savedErrno;
}

extern "C" void restoreAndStop(int signalNumber) {
    const int savedErrno = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
    setAction(signalNumber, SIG_DFL);
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, signalNumber);
    sigprocmask(SIG_UNBLOCK, &stopping, nullptr);
    // Stops here; carries on once continued, as with fg. (cppcheck takes raise for a call
    // that never returns, which it is only for signals that end the process.)
    raise(signalNumber);
    // cppcheck-suppress unreachableCode
    setAction(signalNumber, restoreAndStop);
    tcsetattr(STDIN_FILENO, TCSANOW, &keyAtATime);
    errno = savedErrno;
}

// Has `handler` take `signalNumber` for the length of the wait, unless the program was
// started with the signal ignored: then it stays ignored.
void handle(int signalNumber, void (*handler)(int)) {
    if (signalNumber <= 0 || signalNumber >= signalLimit ||
        sigaction(signalNumber, nullptr, &previousActions[signalNumber]) != 0 ||
        previousActions[signalNumber].sa_handler == SIG_IGN) {
        return;
    }
    setAction(signalNumber, handler);
    handled[signalNumber] = true;
}

void handleSignals() {
    for (const int signalNumber : endingSignals) {
        handle(signalNumber, restoreAndEnd);
    }
#ifdef SIGRTMIN
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        handle(signalNumber, restoreAndEnd);
    }
#endif
    handle(SIGTSTP, restoreAndStop);
    // Continued after a stop that could not be caught (SIGSTOP), the wait needs its
    // settings again as well.
    handle(SIGCONT, setKeyAtATimeAgain);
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
// the terminal non-blocking.
void readOneKey() {
    char key = 0;
    while (read(STDIN_FILENO, &key, 1) < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd input = {STDIN_FILENO, POLLIN, 0};
            poll(&input, 1, -1);
        } else if (errno != EINTR) {
            return;
        }
    }
}

// Waits for one byte from the terminal on standard input, unbuffered and unechoed. Signals
// stay enabled so that Ctrl-C still interrupts; the handlers put the settings back first.
void waitForKeyAtTerminal() {
    if (tcgetattr(STDIN_FILENO, &savedSettings) != 0) {
        return;
    }
    keyAtATime = savedSettings;
    keyAtATime.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keyAtATime.c_cc[VMIN] = 1;
    keyAtATime.c_cc[VTIME] = 0;
    handleSignals();

    // TCSAFLUSH also drops keys typed before the prompt appeared. tcsetattr reports success
    // when any change took, so read back what the terminal really does.
    termios applied = {};
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &keyAtATime) == 0 &&
        tcgetattr(STDIN_FILENO, &applied) == 0 && (applied.c_lflag & (ICANON | ECHO)) == 0) {
        readOneKey();
    }

    // TCSAFLUSH drops the rest of a key that sends several bytes, such as an arrow.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
    restoreSignals();
}

} // namespace

void pauseConsole(std::ostream& out) {
    out << "Press any key to continue . . . " << std::flush;
    if (isatty(STDIN_FILENO) != 0) {
        waitForKeyAtTerminal();
    }
    out << std::endl;
}
