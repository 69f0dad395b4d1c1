#include "Pause.h"

#include <ostream>

#ifdef _WIN32

#include <cstdlib>
#include <windows.h>

void pauseConsole(std::ostream& out) {
    // "pause" writes its own prompt; what the report wrote must stand before it.
    out.flush();
    // A key pressed while the report was being written must not end the wait unseen. Fails
    // harmlessly when standard input is no console.
    FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
    (void)std::system("pause");
}

#else

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iterator>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's settings from before the wait, for the signal handler to put back.
termios savedSettings;

constexpr int restoringSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t signalCount = std::size(restoringSignals);

extern "C" void restoreAndReraise(int signalNumber) {
    // Both calls are async-signal-safe.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Waits for one byte from the terminal on standard input, unbuffered and unechoed. Signals
// stay enabled so that Ctrl-C still interrupts; the handlers put the settings back first.
void waitForKeyAtTerminal() {
    if (tcgetattr(STDIN_FILENO, &savedSettings) != 0) {
        return;
    }
    struct sigaction restoring = {};
    restoring.sa_handler = restoreAndReraise;
    sigemptyset(&restoring.sa_mask);
    struct sigaction previous[signalCount] = {};
    for (std::size_t i = 0; i < signalCount; ++i) {
        sigaction(restoringSignals[i], &restoring, &previous[i]);
    }

    termios keyAtATime = savedSettings;
    keyAtATime.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keyAtATime.c_cc[VMIN] = 1;
    keyAtATime.c_cc[VTIME] = 0;
    // TCSAFLUSH also drops keys typed before the prompt appeared. tcsetattr reports success
    // when any change took, so read back what the terminal really does.
    termios applied = {};
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &keyAtATime) == 0 &&
        tcgetattr(STDIN_FILENO, &applied) == 0 && (applied.c_lflag & (ICANON | ECHO)) == 0) {
        char key = 0;
        while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
        }
    }

    // TCSAFLUSH drops the rest of a key that sends several bytes, such as an arrow.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
    for (std::size_t i = 0; i < signalCount; ++i) {
        sigaction(restoringSignals[i], &previous[i], nullptr);
    }
}

} // namespace

void pauseConsole(std::ostream& out) {
    out << "Press any key to continue . . . " << std::flush;
    if (isatty(STDIN_FILENO) != 0) {
        waitForKeyAtTerminal();
    }
    out << std::endl;
}

#endif
