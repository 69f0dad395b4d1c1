#include "TerminalAnswers.h"

#include "StandardStreams.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace {

// A key sends its escape sequence in one burst, and a person's next key comes much later: bytes
// that end inside a sequence and get no more within this time are a lone Esc (or a sequence cut
// short), dropped, and what is typed after it is taken afresh; and the CR of an Enter that
// no LF follows within it is a whole Enter, so that a Ctrl-J typed later is one too.
constexpr int sequenceWaitMilliseconds = 50;

// The bytes that may end an answer or the input (Enter as CR or LF, Ctrl-D): a read stops
// after each. (After Ctrl-V, or Ctrl-D inside an answer, it has stopped early, for nothing.)
constexpr std::string_view lastBytesOfAnAnswer = "\r\n\x04";

// Whether the terminal on standard output turns each LF written into CR LF itself (ONLCR),
// as the terminal's own echo of Enter is made.
bool addsCarriageReturns() {
    termios settings = {};
    return tcgetattr(STDOUT_FILENO, &settings) == 0 && (settings.c_oflag & OPOST) != 0 &&
           (settings.c_oflag & ONLCR) != 0;
}

// Drops the CR of each CR LF in `text`: the terminal writes it back, so that the editor's
// Enter reaches it as the bytes of the terminal's own echo (CR LF, not CR CR LF).
void dropAddedCarriageReturns(std::string& text) {
    std::size_t kept = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
            text[kept++] = text[at];
        }
    }
    text.resize(kept);
}

} // namespace

bool TerminalAnswers::apply() {
    const char* term = std::getenv("TERM");
    return standardInputIsConsole() && standardOutputIsConsole() && term != nullptr &&
           *term != '\0' && std::strcmp(term, "dumb") != 0;
}

bool TerminalAnswers::start() {
    keeper.emplace(TerminalKeeper::Mode::lineEditing);
    if (keeper->holds()) {
        editor.useTerminalKeys(keeper->shellKeys());
    }
    return keeper->holds();
}

void TerminalAnswers::keepWayPastTheAnswer() {
    try {
        editor.waysPastTheAnswer(toItsEnd, below);
        if (addsCarriageReturns()) {
            dropAddedCarriageReturns(toItsEnd);
            dropAddedCarriageReturns(below);
        }
        keeper->keepWayPastTheAnswer(toItsEnd, below);
    } catch (const std::bad_alloc&) {     // GCOVR_EXCL_LINE: the few bytes of two cursor moves
        keeper->forgetWayPastTheAnswer(); // GCOVR_EXCL_LINE
    }
}

bool TerminalAnswers::showEdits(const char*& reason) {
    std::string& shown = editor.output();
    if (shown.empty()) {
        return true;
    }
    if (addsCarriageReturns()) {
        dropAddedCarriageReturns(shown);
    }
    // The cursor moves: until the way past the answer is kept again, a signal writes none.
    keeper->forgetWayPastTheAnswer();
    const bool written = writeStandardOutputAsIs(shown.data(), shown.size(), reason);
    shown.clear();
    return written;
}

long TerminalAnswers::read(char* buffer, std::size_t size, TerminalRow& row, const char*& reason) {
    if (!handing) {
        if (!answering) {
            editor.startAnswer(row.text(), TerminalKeeper::columns());
            answering = true;
        }
        LineEditor::Step step = LineEditor::Step::editing;
        while (true) {
            bool shown = false;
            try {
                while (step == LineEditor::Step::editing && typedAt < typedEnd) {
                    // Taken only once take() has returned: a byte that memory failed stays.
                    step = editor.take(typed[typedAt]);
                    ++typedAt;
                }
                // One redraw for all the edits of the read, made here.
                shown = showEdits(reason);
            } catch (const std::bad_alloc&) {
                // What the bytes before it changed is shown if memory is left for it. The
                // answer is dropped, its memory freed, so that the skip of the rest of its
                // line that follows reads through the editor without needing memory again.
                try {
                    showEdits(reason);
                } catch (const std::bad_alloc&) { // GCOVR_EXCL_LINE: see CONTRIBUTING.md
                    // The answer stays shown as it was drawn last.
                }
                editor.dropAnswer();
                showEdits(reason); // what was written before the redraw: needs no memory
                keeper->forgetWayPastTheAnswer();
                std::string().swap(editor.output());
                reason = std::strerror(ENOMEM);
                throw;
            }
            // Ctrl-V's next key comes as a byte, Ctrl-Z's, Ctrl-C's, Ctrl-S's and Ctrl-Q's
            // too; every other time they send their signals or stop and start the output.
            keeper->takeSignalKeysAsBytes(editor.takesNextByteAsIs());
            if (!shown) {
                return -1;
            }
            if (step != LineEditor::Step::editing) {
                keeper->forgetWayPastTheAnswer();
                break;
            }
            keepWayPastTheAnswer();
            if (editor.inSequence() && !keeper->waitForTyped(sequenceWaitMilliseconds)) {
                editor.endSequence();
            }
            TerminalEvents events;
            // No further than the end of an answer or of the input: what is typed after the
            // last answer stays for the shell, and each answer typed ahead for its prompt.
            const long got =
                keeper->readTyped(typed, sizeof typed, events, reason, lastBytesOfAnAnswer);
            if (got < 0) {
                return -1;
            }
            // The mode may have been set again meanwhile, from settings that stty changed.
            editor.useTerminalKeys(keeper->shellKeys());
            typedAt = 0;
            typedEnd = static_cast<std::size_t>(got);
            if (events.resized) {
                editor.resize(events.columns);
            }
            if (events.redraw) {
                // Back after fg, at the start of a row below whatever the shell wrote: the
                // answer is drawn there, at the width it has now.
                editor.output().clear();
                editor.redrawAfterComingBack();
            } else if (got == 0 && !events.resized) {
                return 0; // the terminal itself has ended the input
            }
        }
        answering = false;
        if (step == LineEditor::Step::endOfInput) {
            return 0;
        }
        row.clear();
        handing = true;
        handedOut = 0;
    }
    const std::string& answer = editor.answer();
    const std::size_t count = std::min(size, answer.size() - handedOut);
    std::copy_n(answer.data() + handedOut, count, buffer);
    handedOut += count;
    if (count == size) {
        return static_cast<long>(count);
    }
    buffer[count] = '\n';
    handing = false;
    return static_cast<long>(count + 1);
}
