#include "Pause.h"

#include "StandardStreams.h"

#include <conio.h>
#include <cstdlib>
#include <ostream>
#include <windows.h>

namespace {

// The command interpreter's pause, whose prompt is the one Windows users know, in their
// language. False when it could not be run: no interpreter, or one that failed to start.
bool interpreterPause(const char* command) {
    return std::system(command) == 0;
}

// The pause for when the interpreter's cannot be run: the prompt, a key from the console
// when there is one, and the line ended, so that the wait is not lost unseen.
void ownPause(std::ostream& out, bool atConsole) {
    out << pausePrompt << std::flush;
    if (atConsole) {
        (void)_getch();
    }
    out << std::endl;
}

} // namespace

void pauseConsole(std::ostream& out) {
    // "pause" writes its own prompt; what the report wrote must stand before it.
    out.flush();
    // Only a person at the console, who sees the report there, can press the key: with the
    // report in a file or a pipe the prompt goes with it, and the pause ends at once.
    const bool atConsole = standardInputIsConsole() && standardOutputIsConsole();
    if (atConsole) {
        // A key pressed while the report was being written must not end the wait unseen.
        FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
    }
    if (!interpreterPause(atConsole ? "pause" : "pause <nul")) {
        ownPause(out, atConsole);
    }
}
