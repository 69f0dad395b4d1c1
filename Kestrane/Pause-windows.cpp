#include "Pause.h"

#include <cstdlib>
#include <ostream>
#include <windows.h>

void pauseConsole(std::ostream& out) {
    // "pause" writes its own prompt; what the report wrote must stand before it.
    out.flush();
    // A key pressed while the report was being written must not end the wait unseen. Fails
    // harmlessly when standard input is no console.
    FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
    (void)std::system("pause");
}
