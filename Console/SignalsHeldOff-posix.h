#pragma once

// POSIX only: for the terminal keeper's units.

#include "KeeperState-posix.h"

#include <csignal>

namespace keeping {

// Holds the handled signals (state.heldSignals) off from construction to destruction, then
// puts back the mask found: the keeper's looks at the terminal and what follows them are
// never broken off by a handler that gives the terminal away.
class SignalsHeldOff {
public:
    SignalsHeldOff() { sigprocmask(SIG_BLOCK, &state.heldSignals, &before); }
    SignalsHeldOff(const SignalsHeldOff&) = delete;
    SignalsHeldOff& operator=(const SignalsHeldOff&) = delete;
    ~SignalsHeldOff() { sigprocmask(SIG_SETMASK, &before, nullptr); }

    // The mask found, which lets the held signals through: for a wait that a signal breaks.
    const sigset_t& letThrough() const { return before; }

    // Lets the held signals through until holdOffAgain(): their handlers run as they come.
    void letThroughNow() const { sigprocmask(SIG_SETMASK, &before, nullptr); }
    // A member, though it needs nothing of the guard: it undoes the guard's letThroughNow().
    // NOLINTNEXTLINE(readability-convert-member-functions-to-static)
    void holdOffAgain() const { sigprocmask(SIG_BLOCK, &state.heldSignals, nullptr); }

    // Lets the handlers of the signals that came while they were held off run now, then
    // holds them off again.
    void runHeldHandlers() const {
        letThroughNow();
        holdOffAgain();
    }

private:
    sigset_t before = {};
};

} // namespace keeping
