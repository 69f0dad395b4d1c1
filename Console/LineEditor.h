#pragma once

#include "AnswerDrawing.h"
#include "AnswerHistory.h"
#include "KeyDecoder.h"

#include <cstddef>
#include <string>
#include <string_view>

// The editing of answers typed at a terminal, with no terminal input or output of its own.
// The caller puts the terminal in raw mode, feeds each byte typed to take(), then writes
// output() and clears it. Portable: nothing here knows the platform.
//
// - The keys, and which bytes are text, are KeyDecoder's (KeyDecoder.h). Text is inserted at
//   the cursor, joined into UTF-8 characters whatever the locale; a byte of no valid character
//   is one of its own. A combining mark moves and is deleted with the character before it.
// - A word is a run of bytes but blank and Tab for Ctrl-Left, Ctrl-Right and Ctrl-W, and a run
//   of ASCII letters, digits and bytes above 7F for readline's word keys.
// - Ctrl-V then LF inserts a CR, as Ctrl-V then Enter does: no answer holds an LF, and the
//   terminal may have turned the Enter's CR into LF before the Ctrl-V was read.
// - The history (AnswerHistory.h) holds every answer given since the editor was made.
// - Enter is CR or LF; an LF that comes with the CR of an Enter (CR LF) is dropped.
// - What is written is AnswerDrawing's (AnswerDrawing.h): plain typing is echoed as the
//   terminal's own echo would, a move writes cursor moves, and the edits of one read are
//   redrawn once, when output() is taken.
// - An answer is any length. When memory runs out a call throws std::bad_alloc and changes
//   nothing (but that the bytes of a character left cut before the byte may have been taken as
//   characters of their own): the caller may go on, or drop the answer.
class LineEditor {
public:
    // An empty history and an empty answer after an empty prompt, 80 columns wide.
    LineEditor() = default;
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    // Starts an answer after `prompt`, the text already on the terminal's current row: the
    // program wrote it from the row's start and the cursor stands after it. `columns` is the
    // terminal's width, 0 or less when unknown (taken as 80); a width of 1 is taken as 2. The
    // prompt is measured, and drawn on a redraw, by the same rules as an answer.
    void startAnswer(std::string_view prompt, int columns);

    enum class Step {
        editing,    // the answer goes on
        answered,   // answer() holds the answer, now in the history
        endOfInput, // Ctrl-D on an empty answer: the input has ended
    };

    // Takes one byte typed. After `answered` the next byte begins a new answer, after an empty
    // prompt at the start of the row that Enter moved to, unless startAnswer is called first.
    Step take(char byte);

    // What to write to the terminal now, the redraw marked by the changes since it was last
    // taken made first: take, resize and redrawAfterComingBack append to it; the caller writes it
    // and clears it. Throws std::bad_alloc, changing nothing, when memory runs out for the redraw.
    std::string& output();

    // The last answer given (no line end).
    const std::string& answer() const { return finished; }

    // Whether the bytes taken so far end inside a sequence that a key or a paste sends in one
    // burst: an escape sequence (after ESC, ESC [ and its parameters, or ESC O), or the CR of an
    // Enter, which an LF may follow as the rest of a CR LF. Ctrl-V's wait for the byte to insert
    // is none: it waits however long.
    bool inSequence() const;
    // Ends the sequence begun, whose rest never came: an escape sequence is dropped (a lone
    // Esc), and an LF after the CR is an Enter of its own (Ctrl-J typed later); the next byte
    // is taken afresh. Needs no memory; nothing when no sequence is begun.
    void endSequence();

    // The answer being typed so far, and the cursor's place in it, a byte offset at the start
    // of a character.
    const std::string& text() const { return buffer; }
    std::size_t cursor() const { return cursorAt; }

    // Binds the terminal's own editing keys, as the user's settings hold them now, from the
    // next byte on (KeyDecoder.h); they win over the editor's own use of those keys.
    void useTerminalKeys(const TerminalKeys& terminalKeys) { keys.setTerminalKeys(terminalKeys); }

    // Whether the next byte is taken as it is, whatever it is (after Ctrl-V): a caller whose
    // terminal turns some keys into signals lets them through as bytes meanwhile.
    bool takesNextByteAsIs() const { return keys.takesNextByteAsIs(); }

    // The terminal is `columns` wide now: the prompt's row and the answer are drawn again, never
    // over what stood above the prompt (AnswerDrawing::resize()).
    void resize(int columns);

    // Drops the answer being typed, and frees its memory, and the redraw marked, which is not
    // made: what output() holds stays, for the caller to write (taking it needs no memory), and
    // the screen keeps the answer as drawn last. The bytes taken from here up to the Enter that
    // ends its line are dropped too, with no echo and no memory needed, and that Enter gives an
    // empty answer (not in the history) and moves the cursor below what was shown of it, as an
    // Enter does. For memory that ran out.
    void dropAnswer();

    // The terminal is back after another program had it (after fg): draws the prompt and the
    // answer again, as they were, from the cursor's row. REQUIRES: the cursor stands at the
    // start of a row below all that was drawn before; from anywhere else it draws over what
    // stands there. For no other use: a change of the answer is drawn by output().
    void redrawAfterComingBack();

    // The cursor moves that leave the answer as the screen shows it once output() is written,
    // for a caller that must write after it (a signal's end): `toItsEnd` takes the cursor to
    // just after the answer's end, where the terminal's own line mode would have it after the
    // same keys (the next row's start when the answer fills its last row), and `below` to
    // the start of the row below the answer, as Enter does. Written into both, which are
    // cleared first; after Enter, before the next answer, both are for an empty answer.
    void waysPastTheAnswer(std::string& toItsEnd, std::string& below) const;

private:
    // Takes a byte that is no text as the decoder finds it.
    Step takeKey(unsigned char byte);
    // Does what the decoder found `byte` to do.
    Step apply(KeyDecoder::Action action, unsigned char byte);
    // Joins text bytes into characters: a character's bytes wait for its last.
    void takeTextByte(unsigned char byte);
    void flushCutCharacter();
    Step enter();
    // Empties the answer and frees its memory, for a new one.
    void clearAnswer();

    void moveLeft();
    void moveRight();
    void deleteUnderCursor();
    void showHistory(bool older);
    // The start of the word before `at`, and the end of the word after it: `inWord` says
    // which bytes words are made of.
    std::size_t wordStartBefore(std::size_t at, bool (*inWord)(char)) const;
    std::size_t wordEndAfter(std::size_t at, bool (*inWord)(char)) const;

    // The edits.
    void insert(std::string_view bytes);
    void deleteRange(std::size_t from, std::size_t to);
    void moveCursorTo(std::size_t offset);
    // After an edit of the answer from `from` on: the cursor at `newCursor` (or at the end of
    // the character that it falls inside), and the answer marked for redrawing from `from`.
    void edited(std::size_t from, std::size_t newCursor);

    std::string buffer;
    std::size_t cursorAt = 0; // at the start of a character of `buffer`, or at its end
    AnswerHistory history;
    KeyDecoder keys;
    AnswerDrawing drawing;

    char cutCharacter[4] = {}; // the bytes of a character still to be completed
    std::size_t cutLength = 0;
    std::size_t cutNeeded = 0; // the whole character's length, when cutLength > 0
    unsigned char nextLow = 0x80;
    unsigned char nextHigh = 0xBF;

    bool afterCarriageReturn = false; // the last byte taken was a CR that ended an answer
    bool dropping = false;            // dropAnswer() was called: bytes wait for the Enter
    std::string finished;
};
