#include "Pause.h"

#include "StandardStreams.h"

#include <conio.h>
#include <cstdlib>
#include <ostream>
#include <windows.h>

namespace {

// The command interpreter's pause, whose prompt is the one Windows users know, in their
// language. False when it could not be run: no interpreter, or one that failed to start.
bool interpreterPause() {
    return std::system("pause") == 0;
}

// The pause for when the interpreter's cannot be run: the prompt, a key from the console,
// and the line ended, so that the wait is not lost unseen.
void ownPause(std::ostream& out) {
    out << pausePrompt << std::flush;
    (void)_getch();
    out << std::endl;
}

} // namespace

void pauseConsole(std::ostream& out) {
    // Only a person at the console, who sees the report there, can press the key. With the
    // report in a file or a pipe the prompt goes with it, in the program's own words and
    // bytes: the interpreter's would be in the language and code page of that Windows, in a
    // file whose report is in the encoding of input.txt. With the input a file or a pipe,
    // the console shows the same prompt and the line ended, and nothing waits.
    if (!standardInputIsConsole() || !standardOutputIsConsole()) {
        out << pausePrompt << std::endl;
        return;
    }
    // "pause" writes its own prompt; what the report wrote must stand before it.
    out.flush();
    // A key pressed while the report was being written must not end the wait unseen.
    FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
    if (!interpreterPause()) {
        ownPause(out);
    }
}
