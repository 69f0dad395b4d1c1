#include "Pause.h"

#include "StandardStreams.h"

#include <cstdlib>
#include <ostream>
#include <windows.h>

void pauseConsole(std::ostream& out) {
    // "pause" writes its own prompt; what the report wrote must stand before it.
    out.flush();
    // Only a person at the console, who sees the report there, can press the key: with the
    // report in a file or a pipe the prompt goes with it, and the pause ends at once.
    if (!standardInputIsConsole() || !standardOutputIsConsole()) {
        (void)std::system("pause <nul");
        return;
    }
    // A key pressed while the report was being written must not end the wait unseen.
    FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
    (void)std::system("pause");
}
