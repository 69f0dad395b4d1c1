#pragma once

#include "LineEditor.h"
#include "TerminalKeeper.h"
#include "TerminalRow.h"

#include <cstddef>
#include <optional>
#include <string>

// Answers typed at a POSIX terminal, edited by a LineEditor (TerminalAnswers-posix.cpp): the
// seam between standard input's reads and the editor. It owns the keeper of the terminal's
// settings, in the line-editing mode from the first read until it is destroyed (the program's
// end), the editor, whose history is every answer of the run, and the bytes typed ahead that
// the editor has not taken yet: nothing typed is lost, and what was typed or pasted before
// its prompt showed is each an answer, in order, taken once the prompt is there. It reads no
// further than the end of the answer being typed (Enter) or of the input (Ctrl-D): what is
// typed after the last one stays the terminal's, for the shell.
// The shell's erase, kill, werase and lnext characters are the editor's too, taken from the
// keeper again after each read, so that what stty set while the program was stopped counts.
//
// REQUIRES: one at a time per process (it owns the keeper).
class TerminalAnswers {
public:
    // Whether answers are edited at all: standard input and output are both a terminal, and
    // TERM names one (not unset, empty or "dumb", which keep the terminal's own line mode).
    static bool apply();

    // Takes nothing yet: the terminal is taken at start().
    TerminalAnswers() = default;
    TerminalAnswers(const TerminalAnswers&) = delete;
    TerminalAnswers& operator=(const TerminalAnswers&) = delete;
    ~TerminalAnswers() = default;

    // Takes the terminal in the line-editing mode; false when the keeper cannot hold it (the
    // program behind with SIGTTOU held off, a terminal of another session, one that refuses
    // the mode): then nothing is edited and reads are the terminal's own.
    bool start();

    // Reads at most `size` bytes of edited answers into `buffer`: each answer and then LF, in
    // pieces as `size` allows, but never past the LF of one answer, so that the next answer
    // begins only when it is asked for (after its prompt). `row` is what the terminal's current
    // row holds, the prompt: the editor starts after it, and clears it once an answer is
    // given. Returns the number of bytes, 0 at the end of the input (Ctrl-D on an empty answer),
    // or -1 when reading the terminal or writing the editor's echo to standard output fails,
    // with `reason` saying why. The editor's output is written once for all the bytes of a
    // read: its edits are redrawn once. When memory runs out, std::bad_alloc comes out, the
    // answer being typed is dropped and its memory freed, and the byte typed that needed it is
    // kept (none is when the redraw of a read's edits needed it, and then the answer stays
    // shown as it was drawn last): the next reads skip what is typed up to the Enter that ends
    // its line, and then give
    // its LF alone, as a caller that skips the rest of the line expects. `reason` is then set
    // to say so, for a stream that takes the exception for a failed read.
    // REQUIRES: start() returned true.
    long read(char* buffer, std::size_t size, TerminalRow& row, const char*& reason);

private:
    // Writes what the editor has to show to the terminal; false when that fails.
    bool showEdits(const char*& reason);
    // Gives the keeper the editor's way past the answer now shown, for a signal's end or
    // stop to write first (none when memory runs out for it).
    void keepWayPastTheAnswer();

    std::optional<TerminalKeeper> keeper;
    LineEditor editor;
    // Bytes read from the terminal: typed[typedAt, typedEnd) are not taken yet.
    char typed[4096] = {};
    std::size_t typedAt = 0;
    std::size_t typedEnd = 0;
    // Whether an answer has been started after its prompt, and not yet given.
    bool answering = false;
    // Whether editor.answer() is being handed out, its first `handedOut` bytes so far, and
    // then its LF.
    bool handing = false;
    std::size_t handedOut = 0;
    // The editor's way past the answer, kept here so that their room is reused.
    std::string toItsEnd;
    std::string below;
};
