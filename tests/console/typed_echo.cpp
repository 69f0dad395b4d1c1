// Reads what is typed at the terminal on standard input in the line-editing mode, through
// the terminal keeper, and writes a line for each thing that a read gave, for the keeper's
// terminal test to check:
//   columns N        the width at the start, and each change of it
//   redraw           the terminal was given away and is back
//   got XX XX ...    the bytes of one read, in hexadecimal
//   end, failed: R   the end of the input, or a failed read and why
//   more came        after a read that ends with ESC it waits for the rest of a key, as a
//   nothing came     line editor does, for long enough that only what the test does ends it
// It ends after a read that holds a 'q', with status 0; 2 when it cannot take the terminal
// ("not held"), 4 when a second keeper made beside it holds it too. After a read that ends with
// Ctrl-V it takes the signals' keys as bytes, as a line editor does for the key after Ctrl-V, until
// the next read.

#include "TerminalKeeper.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void show(const std::string& line) {
    const std::string whole = line + "\n";
    if (write(STDOUT_FILENO, whole.data(), whole.size()) < 0) {
        _exit(3);
    }
}

std::string inHex(const char* bytes, long count) {
    std::string text = "got";
    for (long index = 0; index < count; ++index) {
        char digits[4];
        std::snprintf(digits, sizeof digits, " %02x", static_cast<unsigned char>(bytes[index]));
        text += digits;
    }
    return text;
}

constexpr int restOfAKeyMilliseconds = 30000;

} // namespace

int main() {
    show("columns " + std::to_string(TerminalKeeper::columns()));
    TerminalKeeper keeper(TerminalKeeper::Mode::lineEditing);
    if (!keeper.holds()) {
        show("not held");
        return 2;
    }
    {
        // One keeper at a time: a second takes nothing, and leaves the first as it was.
        const TerminalKeeper second(TerminalKeeper::Mode::singleKey);
        if (second.holds()) {
            show("a second keeper holds the terminal");
            return 4;
        }
    }
    char buffer[64];
    TerminalEvents events;
    const char* reason = nullptr;
    while (true) {
        const long got = keeper.readTyped(buffer, sizeof buffer, events, reason, {});
        if (got < 0) {
            show(std::string("failed: ") + reason);
            return 1;
        }
        if (events.redraw) {
            show("redraw");
        }
        if (events.resized) {
            show("columns " + std::to_string(events.columns));
        }
        if (got == 0 && !events.redraw && !events.resized) {
            show("end");
            return 0;
        }
        if (got > 0) {
            keeper.takeSignalKeysAsBytes(buffer[got - 1] == '\x16');
            show(inHex(buffer, got));
            if (std::string(buffer, static_cast<std::size_t>(got)).find('q') != std::string::npos) {
                return 0;
            }
            if (buffer[got - 1] == '\x1b') {
                show(keeper.waitForTyped(restOfAKeyMilliseconds) ? "more came" : "nothing came");
            }
        }
    }
}
