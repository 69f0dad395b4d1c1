#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where text written at a terminal `width` columns wide goes, as the terminal wraps it, and the
// bytes that draw it there (VT100). Needs no memory but for the bytes it appends.
//
// - A wide character that would not fit in the last column begins the next row.
// - A Tab takes the columns that the terminal's Tab moves over: to the next multiple of 8, but
//   no further than the last column, leaving no pending wrap. It is drawn as blanks; in the
//   pending wrap the first blank wraps, and the rest go as far as a Tab from the next row's
//   start would.
// - A control is drawn in its visible form (VisibleControls.h), a byte that is no UTF-8 as
//   U+FFFD.

// A place on the terminal, in rows below the prompt's first row and columns from the row's
// start. `column` equals the width when a character has just been written in the last column
// and the terminal waits to wrap before the next one (its pending wrap).
struct Place {
    int row = 0;
    int column = 0;
    bool operator==(const Place& other) const { return row == other.row && column == other.column; }
    bool operator!=(const Place& other) const { return !(*this == other); }
};

// The column where a terminal's Tab from `column` (not in the pending wrap) stops.
int tabEnd(int column, int width);

// Appends the drawing of `text` to `out` (when not null) from `place`, which it moves on;
// returns the cell where the character at `cursorOffset` shows (that of the text's end when
// `cursorOffset` is at or past it).
Place layOut(std::string* out, std::string_view text, Place& place, std::size_t cursorOffset,
             int width);

// The place after `text` drawn from `place`.
Place placeAfter(std::string_view text, Place place, int width);

// The cell where `character`, drawn from `place`, shows: the next row's start when it does not
// fit in the row.
Place shownAt(Place place, std::string_view character, int width);

// The place itself, or the next row's start for a place in the pending wrap.
Place normalised(Place place, int width);

// Appends ESC [ `count` `final`.
void appendSequence(std::string& out, int count, char final);

// Appends the cursor moves from `from` to `to`, both cells drawn already.
void appendMove(std::string& out, Place from, Place to);
