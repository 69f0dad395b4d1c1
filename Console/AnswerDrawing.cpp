#include "AnswerDrawing.h"

#include "AnswerCharacters.h"
#include "UndoOnFailure.h"

#include <algorithm>

namespace {

// A redraw begins at the prompt's row when what changed shows on one of the drawing's first
// rows, so that a short answer is drawn whole. Deeper in a long answer it begins just before
// the change: a paste into its middle then costs what it adds, not the whole answer per read.
constexpr int wholeRedrawRows = 4;

// Whether a Tab drawn from `place` takes no cell: from the last column it moves nowhere, and a
// mark after it stands on the cell before it.
bool takesNoCell(std::string_view character, Place place, int width) {
    return character == "\t" && place.column < width && tabEnd(place.column, width) == place.column;
}

} // namespace

int AnswerDrawing::usableWidth(int columns) {
    return columns <= 0 ? 80 : std::max(columns, 2);
}

void AnswerDrawing::startAnswer(std::string_view newPrompt, int newColumns) {
    std::string promptCopy(newPrompt);
    prompt.swap(promptCopy);
    columns = usableWidth(newColumns);
    shown = Shown();
    known = KnownPlace();
    // A prompt that fills its last row leaves the terminal in its pending wrap.
    shown.end = placeAfter(prompt, Place(), columns);
    shown.cursor = shown.end;
}

AnswerDrawing::Snapshot AnswerDrawing::snapshot() const {
    return Snapshot{shown, known, columns, pending.size()};
}

void AnswerDrawing::restore(const Snapshot& before) {
    shown = before.shown;
    known = before.known;
    columns = before.columns;
    pending.resize(before.written); // shorter: needs no memory
}

template <typename Change> void AnswerDrawing::whole(Change&& change) {
    undoneOnFailure(std::forward<Change>(change), [this, before = snapshot()] { restore(before); });
}

void AnswerDrawing::markChanged(std::size_t from) {
    shown.changedFrom = shown.stale ? std::min(shown.changedFrom, from) : from;
    shown.stale = true;
    if (from < known.offset) {
        known.columns = 0;
    }
}

// A character typed at the end is written as it is only where a redraw would draw it: with
// nothing marked, and the cursor where the drawing ends. Two cases are not so:
// - its bytes join a character begun before them (a mark cut from its lead, say): that whole
//   character must be drawn again;
// - the drawing ends in the pending wrap and a redraw's forced wrap (a blank and CR) has put the
//   cursor at the next row's start: a character of columns is then written where the wrap would
//   have put it, but a mark of none would land on that row's first cell rather than on the
//   character it belongs to.
bool AnswerDrawing::canEcho(std::string_view answer, std::size_t from) const {
    if (shown.stale || characterStart(answer, from) != from) {
        return false;
    }
    if (shown.cursor == shown.end) {
        return true;
    }
    return shown.cursor == normalised(shown.end, columns) &&
           firstGlyphColumns(characterAt(answer, from)) > 0;
}

bool AnswerDrawing::echo(std::string_view answer, std::size_t from) {
    if (!canEcho(answer, from)) {
        return false;
    }
    const std::string_view added = answer.substr(from);
    Place place = shown.end;
    // Only the output changes before the end: it alone is put back when memory runs out, which
    // keeps the echo of a paste, byte by byte, cheap.
    undoneOnFailure(
        [&] {
            if (added == "\t" && shown.cursor.column < columns) {
                // The terminal's own echo writes the Tab, which moves where the drawing puts
                // it. In the pending wrap terminals differ on it: blanks go there.
                pending += '\t';
                place = normalised(place, columns);
                place.column = tabEnd(place.column, columns);
            } else {
                layOut(&pending, added, place, std::string_view::npos, columns);
            }
        },
        [this, written = pending.size()] { pending.resize(written); });
    shown.end = place;
    shown.cursor = place;
    shown.cursorOffset = answer.size();
    return true;
}

void AnswerDrawing::moveCursor(std::string_view answer, std::size_t offset) {
    if (shown.stale) {
        return; // the redraw marked puts the cursor there
    }
    const Place cell = cellOf(answer, offset);
    if (cell.row > shown.end.row) {
        // The row after a drawing that ends in the pending wrap may not exist yet: no cursor
        // move reaches it, so the redraw's forced wrap makes it.
        markChanged(answer.size());
        return;
    }
    whole([&] { appendMove(pending, shown.cursor, cell); });
    shown.cursor = cell;
    shown.cursorOffset = offset;
}

void AnswerDrawing::drawMarked(std::string_view answer, std::size_t cursor) {
    if (!shown.stale) {
        return;
    }
    whole([&] {
        const RedrawStart start = redrawStart(answer);
        if (start.offset == 0 || start.cell.row < wholeRedrawRows) {
            redrawWhole(shown.cursor.row, answer, cursor);
        } else {
            redrawFrom(answer, start, cursor);
        }
    });
}

// The redraw begins at the character before the first one that may show otherwise than it
// does (with its marks): that one stands on the screen as it is, so that its cell exists and
// the pending wrap before it needs no care.
AnswerDrawing::RedrawStart AnswerDrawing::redrawStart(std::string_view answer) const {
    // An edit can join the bytes before it into one character: the change begins at its start.
    std::size_t from = std::min(shown.changedFrom, answer.size());
    if (from < answer.size()) {
        from = characterStart(answer, from);
    }
    RedrawStart start;
    if (from == 0) {
        return start;
    }
    start.offset = previousStop(answer, from);
    start.place = start.offset == 0 ? Place() : placeOf(answer, start.offset);
    // A mark after a Tab that took no cell stands on the cell before the Tab: begin before it.
    while (start.offset > 0 &&
           takesNoCell(characterAt(answer, start.offset), start.place, columns)) {
        start.offset = previousStop(answer, start.offset);
        start.place = start.offset == 0 ? Place() : placeOf(answer, start.offset);
    }
    if (start.offset > 0) {
        start.cell = shownAt(start.place, characterAt(answer, start.offset), columns);
    }
    return start;
}

Place AnswerDrawing::redrawFrom(std::string_view answer, const RedrawStart& start,
                                std::size_t cursor) {
    appendMove(pending, shown.cursor, start.cell);
    pending += "\x1b[J";
    Place place = start.place;
    Place cell =
        layOut(&pending, answer.substr(start.offset), place,
               cursor >= start.offset ? cursor - start.offset : std::string_view::npos, columns);
    if (cursor < start.offset) {
        cell = cellOf(answer, cursor);
    }
    finishDrawing(place, cell, cursor);
    known = KnownPlace{start.offset, start.place, columns};
    return cell;
}

Place AnswerDrawing::redrawWhole(int rowsUp, std::string_view answer, std::size_t cursor) {
    pending += '\r';
    if (rowsUp > 0) {
        appendSequence(pending, rowsUp, 'A');
    }
    pending += "\x1b[J";
    Place place;
    layOut(&pending, prompt, place, std::string_view::npos, columns);
    const Place cell = layOut(&pending, answer, place, cursor, columns);
    finishDrawing(place, cell, cursor);
    return cell;
}

void AnswerDrawing::finishDrawing(Place drawn, Place cell, std::size_t cursor) {
    Place at = drawn;
    if (drawn.column == columns) {
        // Out of the pending wrap, whose effect on later moves terminals do not agree on.
        pending += " \r";
        at = normalised(drawn, columns);
    }
    appendMove(pending, at, cell);
    shown.end = drawn;
    shown.cursor = cell;
    shown.cursorOffset = cursor;
    shown.stale = false;
}

void AnswerDrawing::endLine(std::string_view answer, std::size_t cursor) {
    whole([&] {
        drawMarked(answer, cursor);
        appendWayBelow(pending);
    });
}

// As Enter goes: down to the answer's last row, then a line end (which scrolls at the screen's
// foot, where a move down would not), unless a redraw has put the cursor below it already.
void AnswerDrawing::appendWayBelow(std::string& out) const {
    if (shown.cursor.row <= shown.end.row) {
        if (shown.cursor.row < shown.end.row) {
            appendSequence(out, shown.end.row - shown.cursor.row, 'B');
        }
        out += "\r\n";
    }
}

void AnswerDrawing::resize(std::string_view answer, std::size_t cursor, int newColumns) {
    whole([&] {
        columns = usableWidth(newColumns);
        // The row that the cursor is on if the terminal rewrapped what it shows, and the one it
        // is on if it kept its rows: the redraw goes up by the fewer.
        const Place rewrapped = cursorIfRewrapped(answer, cursor);
        redrawWhole(std::min(shown.cursor.row, rewrapped.row), answer, cursor);
    });
}

// Rewrapped, the rows hold what the terminal showed, wrapped at the width now; the cursor is
// where it was in that text. Three cases tell where that is:
Place AnswerDrawing::cursorIfRewrapped(std::string_view answer, std::size_t cursor) const {
    const Place afterPrompt = placeAfter(prompt, Place(), columns);
    if (shown.stale) {
        // What it shows is older than the answer: the text before both the change and the
        // cursor is as shown, and the row where it ends is the highest the cursor can be on.
        const std::size_t asShown =
            std::min({shown.changedFrom, shown.cursorOffset, answer.size()});
        return placeAfter(answer.substr(0, asShown), afterPrompt, columns);
    }
    if (cursor == answer.size() && shown.cursor == shown.end) {
        // At the drawing's end the cursor may be in the pending wrap, on the row just filled:
        // the cell after it would be a row too low.
        return placeAfter(answer, afterPrompt, columns);
    }
    return cellOf(answer, cursor);
}

void AnswerDrawing::redrawAfterComingBack(std::string_view answer, std::size_t cursor) {
    whole([&] { redrawWhole(0, answer, cursor); });
}

void AnswerDrawing::keepAsShown() {
    shown.stale = false;
    known.columns = 0;
}

void AnswerDrawing::waysPastTheAnswer(std::string& toItsEnd, std::string& below) const {
    toItsEnd.clear();
    below.clear();
    appendWayBelow(below);
    if (shown.end.column < columns) {
        appendMove(toItsEnd, shown.cursor, shown.end);
    } else if (shown.cursor != shown.end) {
        // The end is in the pending wrap, which no move reaches: what follows the answer
        // would begin the next row.
        toItsEnd = below;
    }
}

// A walk from the prompt's start costs the answer's length; a redraw deep in a long answer
// leaves a place found (`known`), from which the walk begins instead when it still holds, so
// that each read of a paste into the middle costs what it adds.
Place AnswerDrawing::placeOf(std::string_view answer, std::size_t offset) const {
    if (knownPlaceHolds(answer, offset)) {
        return placeAfter(answer.substr(known.offset, offset - known.offset), known.place, columns);
    }
    return placeAfter(answer.substr(0, offset), placeAfter(prompt, Place(), columns), columns);
}

// markChanged() forgets the place when a byte before it changes; what is left to check is the
// width, that it lies before `offset`, and that the bytes after it have not joined it into the
// character before.
bool AnswerDrawing::knownPlaceHolds(std::string_view answer, std::size_t offset) const {
    return known.columns == columns && known.offset <= offset &&
           (known.offset == answer.size() || characterStart(answer, known.offset) == known.offset);
}

Place AnswerDrawing::cellOf(std::string_view answer, std::size_t offset) const {
    const Place place = placeOf(answer, offset);
    if (offset >= answer.size()) {
        return normalised(place, columns);
    }
    return shownAt(place, characterAt(answer, offset), columns);
}
