#include "TerminalSettings-posix.h"

#include "KeeperState-posix.h"

#include <algorithm>
#include <iterator>
#include <unistd.h>

namespace keeping {

bool inFront() {
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

bool stopHeldOff(int stop, const sigset_t& mask) {
    struct sigaction action = {};
    return sigaction(stop, nullptr, &action) != 0 || action.sa_handler == SIG_IGN ||
           sigismember(&mask, stop) == 1;
}

// (termios may hold fields beyond these, which tcgetattr need not fill alike.)
bool holdsMode() {
    termios now = {};
    return tcgetattr(STDIN_FILENO, &now) == 0 && now.c_iflag == state.modeSettings.c_iflag &&
           now.c_oflag == state.modeSettings.c_oflag && now.c_cflag == state.modeSettings.c_cflag &&
           now.c_lflag == state.modeSettings.c_lflag &&
           std::equal(std::begin(now.c_cc), std::end(now.c_cc),
                      std::begin(state.modeSettings.c_cc));
}

void giveBack(int when) {
    if (holdsMode()) {
        tcsetattr(STDIN_FILENO, inFront() ? when : TCSANOW, &state.shellSettings);
        state.givenAway = 1;
    }
}

termios modeFrom(const termios& shell) {
    termios mode = shell;
    mode.c_lflag &= ~state.clearedModes;
    mode.c_iflag &= ~state.clearedInputModes;
    if (state.signalKeysAsBytes) {
        mode.c_lflag &= ~static_cast<tcflag_t>(ISIG);
        // Flow control's stop and start keys (Ctrl-S, Ctrl-Q) come as bytes too, and CR as
        // CR; the shell's IXON and ICRNL come back with ISIG.
        mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    } else {
        mode.c_lflag |= ISIG;
    }
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

// tcsetattr reports success when any change took, so it reads back what the terminal does;
// every call on the terminal here runs with the handled signals blocked, so none is broken
// off.
bool setMode(int when, const termios& mode) {
    return tcsetattr(STDIN_FILENO, when, &mode) == 0 &&
           tcgetattr(STDIN_FILENO, &state.modeSettings) == 0 &&
           (state.modeSettings.c_lflag & state.clearedModes) == 0 &&
           (state.modeSettings.c_iflag & state.clearedInputModes) == 0;
}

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
        // GCOVR_EXCL_START: a terminal that refuses the mode (CONTRIBUTING.md, "Coverage")
        tcsetattr(STDIN_FILENO, TCSANOW, &state.shellSettings);
    }
    return false;
    // GCOVR_EXCL_STOP
}

} // namespace keeping
