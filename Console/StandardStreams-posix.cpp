#include "StandardStreams.h"

#include "TerminalAnswers.h"
#include "TerminalRow.h"
#include "VisibleText.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <unistd.h>

namespace {

// Writes all of `bytes`, waiting for the reader when the output is non-blocking.
bool writeAll(std::string_view bytes, const char*& reason) {
    while (!bytes.empty()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Left non-blocking by another program (at a terminal, input and output share that
            // setting): wait until the reader takes more, a slow terminal or a late pipe.
            pollfd output = {STDOUT_FILENO, POLLOUT, 0};
            poll(&output, 1, -1);
        } else if (errno != EINTR) {
            reason = std::strerror(errno);
            return false;
        }
    }
    return true;
}

// Whether standard output is a terminal, which acts on the controls in what it is sent.
// Asked once: where the output goes does not change while the program runs.
bool showsControls() {
    static const bool atTerminal = standardOutputIsConsole();
    return atTerminal;
}

// What is written to a terminal, made visible; kept between writes for the start of a
// character that a write ends with.
VisibleText shownText;

// What the terminal's current row holds of what was written there, for the line editor.
TerminalRow shownRow;

// Writes a piece of what is shown at the terminal, noting it on the row.
bool writeShown(std::string_view shown, const char*& reason) {
    shownRow.take(shown);
    return writeAll(shown, reason);
}

// The answers typed at the terminal, when they are edited; its keeper holds the terminal from
// the first read to the program's end.
TerminalAnswers typedAnswers;

// Whether answers are edited: decided at the first read, once.
bool answersEdited() {
    static const bool edited = TerminalAnswers::apply() && typedAnswers.start();
    return edited;
}

} // namespace

bool writeStandardOutput(const char* bytes, std::size_t size, const char*& reason) {
    std::string_view rest(bytes, size);
    if (!showsControls()) {
        return writeAll(rest, reason);
    }
    do {
        if (!writeShown(shownText.take(rest), reason)) {
            return false;
        }
    } while (!rest.empty());
    return true;
}

bool writeStandardOutputAsIs(const char* bytes, std::size_t size, const char*& reason) {
    return writeShown(shownText.release(), reason) && writeAll({bytes, size}, reason);
}

void showStandardOutputAs(TextEncoding /*encoding*/) {}

void finishStandardOutput() {
    // Nothing more comes to complete the start of a character held back: it goes out as bytes
    // that are no character. Its failure would come too late to be told; but the programs'
    // own text follows every name, so at the end nothing is held.
    const char* reason = nullptr;
    writeShown(shownText.release(), reason);
}

long readStandardInput(char* buffer, std::size_t size, const char*& reason) {
    if (answersEdited()) {
        return typedAnswers.read(buffer, size, shownRow, reason);
    }
    while (true) {
        const ssize_t got = read(STDIN_FILENO, buffer, size);
        if (got >= 0) {
            return static_cast<long>(got);
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Another program left the input non-blocking: wait for the answer all the same.
            pollfd input = {STDIN_FILENO, POLLIN, 0};
            poll(&input, 1, -1);
        } else if (errno != EINTR) {
            reason = std::strerror(errno);
            return -1;
        }
    }
}

bool standardInputIsConsole() {
    return isatty(STDIN_FILENO) != 0;
}

bool standardOutputIsConsole() {
    return isatty(STDOUT_FILENO) != 0;
}
