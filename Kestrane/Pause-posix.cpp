#include "Pause.h"

#include "StandardStreams.h"
#include "TerminalKeeper.h"

#include <ostream>

void pauseConsole(std::ostream& out) {
    out << pausePrompt << std::flush;
    // Only a person who sees the report at the terminal presses the key: with the report in
    // a file or a pipe (`kestrane | less`) the terminal is left alone, to whoever reads it.
    if (standardInputIsConsole() && standardOutputIsConsole()) {
        TerminalKeeper keeper(TerminalKeeper::Mode::singleKey);
        if (keeper.holds()) {
            keeper.waitForKey();
        }
    }
    out << std::endl;
}
