#include "AnswerLayout.h"

#include "AnswerCharacters.h"
#include "CharacterWidth.h"
#include "VisibleControls.h"

#include <algorithm>

namespace {

constexpr std::string_view invalidMark = "\xEF\xBF\xBD"; // U+FFFD
constexpr int tabStop = 8;

// Writes one glyph of `glyphColumns` columns from `place`, wrapping first when it does not fit.
void advance(std::string* out, std::string_view glyph, int glyphColumns, Place& place, int width) {
    if (glyphColumns > 0 && place.column + glyphColumns > width) {
        place = Place{place.row + 1, 0};
    }
    if (out != nullptr) {
        out->append(glyph);
    }
    place.column += glyphColumns;
}

void drawCharacter(std::string* out, std::string_view character, Place& place, int width) {
    if (character == "\t") {
        // Blanks rather than the Tab byte: in the pending wrap terminals differ on a Tab.
        place = normalised(place, width);
        const int blanks = tabEnd(place.column, width) - place.column;
        for (int i = 0; i < blanks; ++i) {
            advance(out, " ", 1, place, width);
        }
        return;
    }
    // Before the mark of a byte that is no UTF-8: a byte 80 to 9F has a form that names it.
    const VisibleControl control = visibleControlAt(character);
    if (!control.form.empty()) {
        for (std::size_t at = 0; at < control.form.size();) {
            const std::string_view glyph = characterAt(control.form, at);
            drawCharacter(out, glyph, place, width);
            at += glyph.size();
        }
        return;
    }
    if (isInvalid(character)) {
        advance(out, invalidMark, 1, place, width);
        return;
    }
    advance(out, character, characterColumns(codePointOf(character)), place, width);
}

} // namespace

// So near the row's end a Tab takes fewer columns, and none from the last column, where the
// next character is then written.
int tabEnd(int column, int width) {
    return std::min((column / tabStop + 1) * tabStop, width - 1);
}

Place layOut(std::string* out, std::string_view text, Place& place, std::size_t cursorOffset,
             int width) {
    Place cell;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::string_view character = characterAt(text, at);
        if (at == cursorOffset) {
            cell = shownAt(place, character, width);
        }
        drawCharacter(out, character, place, width);
        at += character.size();
    }
    if (cursorOffset >= text.size()) {
        cell = normalised(place, width);
    }
    return cell;
}

Place placeAfter(std::string_view text, Place place, int width) {
    layOut(nullptr, text, place, std::string_view::npos, width);
    return place;
}

Place shownAt(Place place, std::string_view character, int width) {
    const int firstColumns = firstGlyphColumns(character);
    return place.column >= width || (firstColumns > 0 && place.column + firstColumns > width)
               ? Place{place.row + 1, 0}
               : place;
}

Place normalised(Place place, int width) {
    return place.column >= width ? Place{place.row + 1, 0} : place;
}

void appendSequence(std::string& out, int count, char final) {
    out += "\x1b[";
    out += std::to_string(count);
    out += final;
}

void appendMove(std::string& out, Place from, Place to) {
    if (from == to) {
        return;
    }
    if (to.row < from.row) {
        appendSequence(out, from.row - to.row, 'A');
    } else if (to.row > from.row) {
        appendSequence(out, to.row - from.row, 'B');
    }
    if (to.column != from.column) {
        out += '\r';
        if (to.column > 0) {
            appendSequence(out, to.column, 'C');
        }
    }
}
