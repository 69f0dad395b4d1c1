#pragma once

#include "KeyDecoder.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The editing of answers typed at a terminal, with no terminal input or output of its own: the
// caller puts the terminal in raw mode, feeds the bytes typed to take(), one at a time (all
// those of a read, say), then writes output() to the terminal and clears it, and says when the
// terminal's width has changed or it has come back.
// Portable: nothing here knows the platform.
//
// What is typed:
// - A character is a UTF-8 sequence, whatever the locale. A byte that begins no valid sequence,
//   or whose sequence the next byte breaks, is a character of its own, kept as it is and shown
//   as U+FFFD. A character followed by combining marks (zero columns) moves and is deleted as
//   one. The columns are those of characterColumns() (CharacterWidth.h).
// - The keys are KeyDecoder's (KeyDecoder.h): each byte is text, a key's action, or part of
//   a sequence. Text and Tab are inserted at the cursor.
// - Ctrl-V then any byte inserts that byte as it is (ESC, CR, Ctrl-Z, ...), but LF, which no
//   answer holds: Ctrl-V then LF inserts nothing. A byte of 80 to FF after Ctrl-V joins the
//   bytes around it into characters as a typed one does.
// - A word, for Ctrl-Left, Ctrl-Right and Ctrl-W, is a run of bytes other than blank and Tab;
//   for readline's word keys (Alt-b, Alt-f, Alt-d, Alt-Backspace), a run of ASCII letters and
//   digits and bytes above 7F. Backspace deletes the character before the cursor; Ctrl-W the
//   word before the cursor and the blanks between it and the cursor.
// - Up and Down go through the history: every answer given since the editor was made, but
//   empty ones and one the same as the answer before it, oldest first, one history for every
//   prompt. Up from the answer being typed keeps it, and Down past the newest answer brings it
//   back; an edit of an answer from the history is kept until Up or Down leaves it, as at the
//   Windows console, and the history itself never changes but by a new answer.
// - Enter (CR or LF) ends the answer. LF just after the CR that ended an answer is the rest of
//   that line end and is dropped, so that CR LF is one Enter; once the caller has ended the
//   sequence (endSequence(), when no byte came for a short while), an LF is an Enter again.
// - Ctrl-D on an empty answer is the end of the input; elsewhere it deletes the character under
//   the cursor.
// - A sequence that is no key is dropped whole, with no memory; one cut short, and ended by
//   the caller, drops what came of it, and the keys after it are taken as typed.
//
// What is written (VT100 sequences, no query of the terminal ever):
// - A character typed at the end of the answer is echoed as it is, once it is whole (the bytes
//   of a UTF-8 character wait for its last), and Enter after it writes CR LF: a session typed
//   without edits shows byte for byte what the terminal's own echo shows, but for a Tab in the
//   pending wrap (below). Controls inserted with Ctrl-V are shown in their visible forms
//   (VisibleControls.h), a byte that is no UTF-8 as U+FFFD.
// - A Tab takes the columns that the terminal's Tab moves over: to the next multiple of 8
//   columns from the row's start, but no further than the row's last column, and it leaves no
//   pending wrap; so near the row's end it takes fewer columns, none from the last column, and
//   the character after it is written in the last column. A redraw draws those columns as
//   blanks. Typed at the end of the answer, a Tab is echoed as the Tab byte itself, as the
//   terminal echoes it, but in the pending wrap (just after a character written in the last
//   column): terminals differ on where a Tab goes from there (some stay on the row just
//   filled, some begin the next), and only a query of the cursor's place, never made, would
//   tell which. There the Tab is drawn as blanks, which wrap alike on every terminal: from the
//   next row's start as far as a Tab from there would go.
// - A move writes only cursor moves. Any other change marks the answer for redrawing, and
//   output() makes the redraw, one for all the changes since output() was last taken (a move
//   after a change writes nothing of its own: the redraw puts the cursor there): CR, ESC [ n A
//   up to the prompt's row, ESC [ J, the prompt and the answer in their visible forms, then the
//   cursor moved back to its place (ESC [ n A, CR, ESC [ n C). When the character before the
//   first one changed shows below the drawing's first 4 rows, the redraw begins there instead:
//   the cursor moved to it, ESC [ J, the answer from it on, so that a paste into a long answer
//   costs, for each read, what it adds and the part of the answer after it, not the whole
//   answer: pasted before a short rest, about one byte written per byte pasted.
// - Long answers wrap at the terminal's width as the terminal wraps them: a wide character
//   that would not fit in the last column begins the next row. When a redraw ends exactly at
//   the end of a row, it writes a blank and CR, so that the cursor stands at the next row's
//   start rather than in the terminal's pending wrap.
// - Enter makes the redraw marked first, then moves the cursor below the answer when it stands
//   above its last row, and writes CR LF; when a redraw has already put it at the start of the
//   row after the answer, it writes nothing. Ctrl-D that ends the input makes it too.
//
// Memory: an answer is any length. When memory runs out, take() throws std::bad_alloc and the
// byte is not taken: the answer, the history and the screen stay as they were before it (output
// holds nothing of the byte, and a redraw marked before stays marked), but that the bytes of a
// character left cut before it may have been taken as characters of their own. When memory runs
// out for the redraw that output() makes, it throws std::bad_alloc and nothing changes: what it
// holds stays and the redraw stays marked. The caller may then go on with that answer (and
// take output() again), or drop it.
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
    // taken made first: take, resize and redraw append to it; the caller writes it and clears
    // it. Throws std::bad_alloc, changing nothing, when memory runs out for the redraw.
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

    // The terminal is `columns` wide now: the prompt's row and the answer are drawn again.
    // Whether the terminal rewrapped the rows already drawn is not known: the redraw starts
    // from the lower of the two rows that the prompt's first row can then be at, so that it
    // never erases what stood above the prompt (at worst a stale copy of the answer's first rows
    // stays above it).
    void resize(int columns);

    // Drops the answer being typed, and frees its memory, and the redraw marked, which is not
    // made: what output() holds stays, for the caller to write (taking it needs no memory), and
    // the screen keeps the answer as drawn last. The bytes taken from here up to the Enter that
    // ends its line are dropped too, with no echo and no memory needed, and that Enter gives an
    // empty answer (not in the history) and moves the cursor below what was shown of it, as an
    // Enter does. For memory that ran out.
    void dropAnswer();

    // The terminal is back after another program had it (after fg), and the cursor stands at
    // the start of a row: the prompt and the answer are drawn again there as they were.
    void redraw();

    // The cursor moves that leave the answer as the screen shows it once output() is written,
    // for a caller that must write after it (a signal's end): `toItsEnd` takes the cursor to
    // just after the answer's end, where the terminal's own line mode would have it after the
    // same keys (the next row's start when the answer fills its last row), and `below` to
    // the start of the row below the answer, as Enter does. Written into both, which are
    // cleared first; after Enter, before the next answer, both are for an empty answer.
    void waysPastTheAnswer(std::string& toItsEnd, std::string& below) const;

private:
    // A place on the terminal, in rows below the prompt's first row and columns from the row's
    // start. `column` equals the width when a character has just been written in the last
    // column and the terminal waits to wrap before the next one (its pending wrap).
    struct Place {
        int row = 0;
        int column = 0;
        bool operator==(const Place& other) const {
            return row == other.row && column == other.column;
        }
    };

    // Takes a byte that is no text as the decoder finds it; as it was when memory runs out.
    Step takeKey(unsigned char byte);
    // Does what the decoder found `byte` to do.
    Step apply(KeyDecoder::Action action, unsigned char byte);
    void takeTextByte(unsigned char byte);
    void flushCutCharacter();
    Step enter();

    void moveLeft();
    void moveRight();
    void deleteUnderCursor();
    void historyUp();
    void historyDown();
    void showHistoryEntry(std::size_t index);
    std::size_t nextStop(std::size_t at) const;
    std::size_t previousStop(std::size_t at) const;
    // The start of the word before `at`, and the end of the word after it: `inWord` says
    // which bytes words are made of.
    std::size_t wordStartBefore(std::size_t at, bool (*inWord)(char)) const;
    std::size_t wordEndAfter(std::size_t at, bool (*inWord)(char)) const;

    // The edits: each keeps the editor as it was when memory runs out.
    void insert(std::string_view bytes);
    void deleteRange(std::size_t from, std::size_t to);
    void moveCursorTo(std::size_t offset);
    // Makes `text` the answer, with the cursor at `newCursor`, marked for redrawing whole.
    void replace(std::string text, std::size_t newCursor);
    // After an edit of the answer from `from` on: the cursor at `newCursor` (or at the end of
    // the character that it falls inside), and the answer marked for redrawing from `from`.
    void edited(std::size_t from, std::size_t newCursor);
    // Marks the answer for redrawing from `from` on; needs no memory.
    void markChanged(std::size_t from);
    // Makes the redraw marked, if any, appending it to `pending`; as it was when memory runs out.
    void drawMarked();

    // Appends the drawing of `text` to `out` (when not null) from `place`, which it moves on,
    // on a terminal `width` wide; returns the cell where the character at `cursorOffset` shows
    // (at the end of the text when `cursorOffset` is at or past its end).
    static Place draw(std::string* out, std::string_view text, Place& place,
                      std::size_t cursorOffset, int width);
    static void drawCharacter(std::string* out, std::string_view character, Place& place,
                              int width);
    static void advance(std::string* out, std::string_view glyph, int glyphColumns, Place& place,
                        int width);
    // The cell where `character`, drawn from `place`, shows: the next row's start when it does
    // not fit in the row.
    static Place shownAt(Place place, std::string_view character, int width);
    // The place itself, or the next row's start for a place in the pending wrap.
    static Place normalised(Place place, int width);
    // Appends the cursor moves from `from` to `to`, both drawn already.
    static void appendMove(std::string& out, Place from, Place to);
    // Appends a whole redraw of the prompt and `text`, from `rowsUp` rows below the prompt's
    // first row, with the cursor at `cursorOffset`; returns the drawing's end and, in `cell`,
    // the cursor's place.
    Place appendRedraw(std::string& out, int rowsUp, std::string_view text,
                       std::size_t cursorOffset, Place& cell) const;
    // Appends the end of a drawing that ends at `drawn`: out of the pending wrap, and the cursor
    // moved to `cell`.
    void leaveDrawing(std::string& out, Place drawn, Place cell) const;
    // Where the drawing of the character at `offset` of the answer begins (`offset` at the
    // start of a character, or the end), at `width` columns; and the cell where it shows.
    Place placeOf(std::size_t offset, int width) const;
    Place cellOf(std::size_t offset, int width) const;

    std::string prompt;
    int columns = 80; // at least 2
    std::string buffer;
    std::size_t cursorAt = 0; // at the start of a character of `buffer`, or at its end

    // What the terminal shows once `pending` is written.
    struct Drawing {
        Place end;                    // where the drawing of the prompt and the answer ends
        Place cursor;                 // where the terminal's cursor stands
        std::size_t cursorOffset = 0; // the offset in the answer where it stood then
        // An edit has changed `buffer` since it was drawn: the drawing is older, but for the
        // bytes before `changedFrom`, and drawMarked() draws it again.
        bool stale = false;
        std::size_t changedFrom = 0;
        // A place found by a redraw, so that the next need not walk the whole answer: at
        // `knownColumns` (0 for none), the character at `knownOffset` of `buffer` is drawn from
        // `knownPlace`. It holds while the bytes before it stay and it begins a character.
        std::size_t knownOffset = 0;
        Place knownPlace;
        int knownColumns = 0;
    };
    Drawing drawing;

    std::vector<std::string> history; // oldest first
    std::size_t historyAt = 0;        // history.size() while the answer being typed shows
    std::string draft;                // the answer being typed while history shows

    KeyDecoder keys;

    char cutCharacter[4] = {}; // the bytes of a character still to be completed
    std::size_t cutLength = 0;
    std::size_t cutNeeded = 0; // the whole character's length, when cutLength > 0
    unsigned char nextLow = 0x80;
    unsigned char nextHigh = 0xBF;

    bool afterCarriageReturn = false; // the last byte taken was a CR that ended an answer
    bool dropping = false;            // dropAnswer() was called: bytes wait for the Enter
    std::string pending;
    std::string finished;
};
