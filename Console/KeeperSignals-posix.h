#pragma once

// The terminal keeper's signal handlers, which give the terminal back before the program
// ends or stops, set the mode again when it is continued, and note a new width. POSIX only:
// for the terminal keeper's units.

namespace keeping {

// Takes every signal that ends the process, each stop that a terminal sends, SIGCONT and
// SIGWINCH into state.heldSignals and installs their handlers, each running with the whole set
// blocked. An ending signal or a stop that the program started with ignored stays ignored.
// REQUIRES: the state's mode chosen; no handler installed.
void handleSignals();

// Gives each handled signal back the action it had before handleSignals().
void restoreSignals();

} // namespace keeping
