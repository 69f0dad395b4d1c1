#pragma once

#include "AnswerLayout.h"

#include <cstddef>
#include <string>
#include <string_view>

// What the terminal shows of the prompt and the answer being typed, and the bytes that keep it
// so (VT100, and no query of the terminal ever), appended to output() for the caller to write.
// It holds no answer: each call is given the answer and the cursor's offset in it, which the
// editor keeps. Every change either is made whole or, when memory runs out, throws
// std::bad_alloc with the drawing and output() as they were.
//
// - An edit only marks the answer (markChanged()); drawMarked() makes one redraw for all the
//   edits marked since, from the prompt's row when the first change shows on the drawing's
//   first rows, else from the character before it (so that a paste into a long answer costs
//   what it adds and what follows it, not the whole answer, for each read).
// - A redraw that ends exactly at the end of a row writes a blank and CR, so that the cursor
//   stands at the next row's start rather than in the terminal's pending wrap.
// - A character typed at the end of the answer is echoed as it is (echo()), a Tab as the Tab
//   byte but in the pending wrap, where it is drawn as blanks.
class AnswerDrawing {
public:
    // The terminal's width that a width of `columns` is taken as: 80 when unknown (0 or less),
    // and at least 2.
    static int usableWidth(int columns);

    // Starts the drawing of an answer after `prompt`, which the terminal shows from the row's
    // start with the cursor after it, `columns` wide (usableWidth()). Output stays.
    void startAnswer(std::string_view prompt, int columns);

    // The width, in columns, that the drawing is made for.
    int width() const { return columns; }

    // What to write to the terminal, appended to by the calls below; the caller writes it and
    // clears it.
    std::string& output() { return pending; }

    // Whether the answer has changed since it was drawn.
    bool isMarked() const { return shown.stale; }
    // The answer is changed from `from` on: drawMarked() draws it again. Needs no memory.
    void markChanged(std::size_t from);
    // Makes the redraw marked, if any, with the cursor at `cursor`.
    void drawMarked(std::string_view answer, std::size_t cursor);

    // Writes the bytes appended from `from` on to `answer`, which they end, as they are, the
    // cursor after them, when they show so where a redraw would draw them: true then. False,
    // writing nothing, when not (an edit is marked, say): the caller marks them instead.
    bool echo(std::string_view answer, std::size_t from);

    // Moves the cursor to `offset` with cursor moves alone; when that cannot be (an edit is
    // marked, or the row is not drawn yet), the redraw marked puts it there.
    void moveCursor(std::string_view answer, std::size_t offset);

    // Enter: makes the redraw marked, then takes the cursor to the start of the row below the
    // answer (CR LF) unless a redraw has put it there already.
    void endLine(std::string_view answer, std::size_t cursor);

    // The terminal is `columns` wide now (usableWidth()): the prompt and the answer are drawn
    // again. Whether the terminal rewrapped what it showed is not known: the redraw starts from
    // the lower of the rows that the prompt's first row can be on, so that it never erases what
    // stood above the prompt (at worst a stale copy of the answer's first rows stays above).
    void resize(std::string_view answer, std::size_t cursor, int columns);

    // Draws the prompt and the answer whole from the cursor's row. REQUIRES: the cursor stands
    // at the start of a row below everything drawn before (the terminal is back after fg, and
    // the caller has moved below what another program wrote); from anywhere else this draws
    // over what stands there and leaves the old drawing.
    void redrawAfterComingBack(std::string_view answer, std::size_t cursor);

    // The answer is dropped: what the screen shows stays, nothing marked is drawn, and the
    // places found are forgotten. endLine() then moves below what is shown.
    void keepAsShown();

    // The cursor moves that leave the answer as the screen shows it once output() is written:
    // `toItsEnd` to just after its end (the next row's start when the answer fills its last row),
    // `below` to the start of the row below it. Both are cleared first.
    void waysPastTheAnswer(std::string& toItsEnd, std::string& below) const;

    // The drawing as it is now, to put back with restore() when memory runs out in a change that
    // spans more than the drawing.
    struct Snapshot;
    Snapshot snapshot() const;
    void restore(const Snapshot& before);

private:
    // What the terminal shows once `pending` is written.
    struct Shown {
        Place end;                    // where the drawing of the prompt and the answer ends
        Place cursor;                 // where the terminal's cursor stands
        std::size_t cursorOffset = 0; // the offset in the answer where it stood then
        // An edit has changed the answer since it was drawn: the drawing is older, but for the
        // bytes before `changedFrom`.
        bool stale = false;
        std::size_t changedFrom = 0;
    };
    // A place found by a redraw, so that the next need not walk the whole answer: at `columns`
    // (0 for none), the character at `offset` is drawn from `place`. It holds while the bytes
    // before it stay (markChanged() forgets it otherwise) and it begins a character.
    struct KnownPlace {
        std::size_t offset = 0;
        Place place;
        int columns = 0;
    };
    // Where a redraw of the marked change begins: the character before the first one changed.
    struct RedrawStart {
        std::size_t offset = 0; // 0: the answer's start, the prompt drawn too
        Place place;            // where its drawing begins
        Place cell;             // where it shows
    };

    // Runs `change`; when it throws, puts the drawing and the output back, and throws again.
    template <typename Change> void whole(Change&& change);

    bool canEcho(std::string_view answer, std::size_t from) const;
    RedrawStart redrawStart(std::string_view answer) const;
    // Redraws from `start`, the cursor at `cursor`; returns the cursor's cell.
    Place redrawFrom(std::string_view answer, const RedrawStart& start, std::size_t cursor);
    // Appends a whole redraw of the prompt and `answer`, from `rowsUp` rows below the prompt's
    // first row, with the cursor at `cursor`; returns the cursor's cell.
    Place redrawWhole(int rowsUp, std::string_view answer, std::size_t cursor);
    // Appends the end of a drawing that ends at `drawn`: out of the pending wrap, and the cursor
    // moved to `cell`; the drawing is up to date then.
    void finishDrawing(Place drawn, Place cell, std::size_t cursor);
    // The cursor's row if the terminal has rewrapped what it showed at the width now.
    Place cursorIfRewrapped(std::string_view answer, std::size_t cursor) const;
    // Appends the way from the cursor to the start of the row below the answer.
    void appendWayBelow(std::string& out) const;

    // Where the drawing of the character at `offset` of `answer` begins (`offset` at the start
    // of a character, or the end), and the cell where it shows.
    Place placeOf(std::string_view answer, std::size_t offset) const;
    Place cellOf(std::string_view answer, std::size_t offset) const;
    bool knownPlaceHolds(std::string_view answer, std::size_t offset) const;

    std::string prompt;
    int columns = 80; // at least 2
    Shown shown;
    KnownPlace known;
    std::string pending;
};

struct AnswerDrawing::Snapshot {
    Shown shown;
    KnownPlace known;
    int columns = 80;
    std::size_t written = 0; // the size of the output then
};
