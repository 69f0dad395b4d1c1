#include "LineEditor.h"

#include "CharacterWidth.h"
#include "Utf8.h"
#include "VisibleControls.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::string_view invalidMark = "\xEF\xBF\xBD"; // U+FFFD
constexpr int tabStop = 8;
// A redraw begins at the prompt's row when what changed shows on one of the drawing's first
// rows, so that a short answer is drawn whole. Deeper in a long answer it begins just before
// the change: a paste into its middle then costs what it adds, not the whole answer per read.
constexpr int wholeRedrawRows = 4;

// The column where a terminal's Tab from `column` (not in the pending wrap) stops: the next tab
// stop, but no further than the row's last column, and with no pending wrap. So near the row's
// end it takes fewer columns, and none from the last column, where the next character is then
// written.
int tabEnd(int column, int width) {
    return std::min((column / tabStop + 1) * tabStop, width - 1);
}

unsigned char byteAt(std::string_view text, std::size_t at) {
    return static_cast<unsigned char>(text[at]);
}

// The length of the character that begins at `at`: its whole valid UTF-8 sequence, else 1.
std::size_t characterLength(std::string_view text, std::size_t at) {
    unsigned char low = 0;
    unsigned char high = 0;
    const std::size_t length = utf8SequenceLength(byteAt(text, at), low, high);
    if (length <= 1 || at + length > text.size()) {
        return 1;
    }
    const unsigned char second = byteAt(text, at + 1);
    if (second < low || second > high) {
        return 1;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!isUtf8Continuation(byteAt(text, at + i))) {
            return 1;
        }
    }
    return length;
}

// The start of the character that holds the byte at `at`. A character's bytes after its first
// are continuation bytes, so its start is at most 3 bytes back, at the nearest byte that is none.
std::size_t characterStart(std::string_view text, std::size_t at) {
    if (!isUtf8Continuation(byteAt(text, at))) {
        return at;
    }
    for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
        const std::size_t lead = at - back;
        if (!isUtf8Continuation(byteAt(text, lead))) {
            return characterLength(text, lead) > back ? lead : at;
        }
    }
    return at;
}

// The code point of a whole valid character.
char32_t codePointOf(std::string_view character) {
    const unsigned char lead = byteAt(character, 0);
    if (character.size() == 1) {
        return lead;
    }
    const unsigned char leadBits = character.size() == 2   ? 0x1F
                                   : character.size() == 3 ? 0x0F
                                                           : 0x07;
    char32_t value = lead & leadBits;
    for (std::size_t i = 1; i < character.size(); ++i) {
        value = (value << 6) | (byteAt(character, i) & 0x3FU);
    }
    return value;
}

bool isInvalid(std::string_view character) {
    return character.size() == 1 && byteAt(character, 0) >= 0x80;
}

// The columns of the first thing that the drawing of `character` writes.
int firstGlyphColumns(std::string_view character) {
    if (character == "\t" || isInvalid(character)) {
        return 1;
    }
    const VisibleControl control = visibleControlAt(character);
    if (!control.form.empty()) {
        return firstGlyphColumns(control.form.substr(0, characterLength(control.form, 0)));
    }
    return characterColumns(codePointOf(character));
}

// Whether the character at `at` is a combining mark or another of zero columns, which moves and
// is deleted with the character before it.
bool joinsPrevious(std::string_view text, std::size_t at) {
    const std::size_t length = characterLength(text, at);
    return length > 1 && visibleControlAt(text.substr(at, length)).form.empty() &&
           characterColumns(codePointOf(text.substr(at, length))) == 0;
}

bool isBlank(char byte) {
    return byte == ' ' || byte == '\t';
}

// A byte of a word between blanks (Ctrl-Left, Ctrl-W).
bool isNoBlank(char byte) {
    return !isBlank(byte);
}

// A byte of a word of readline's word keys: a letter or digit, or any byte of a character
// beyond ASCII, which in most scripts is a letter (whatever the locale, as the editor's
// characters are).
bool isAlphanumeric(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    const auto lower = static_cast<unsigned char>(value | 0x20U);
    return value >= 0x80 || (value >= '0' && value <= '9') || (lower >= 'a' && lower <= 'z');
}

void appendSequence(std::string& out, int count, char final) {
    out += "\x1b[";
    out += std::to_string(count);
    out += final;
}

} // namespace

void LineEditor::startAnswer(std::string_view newPrompt, int newColumns) {
    std::string promptCopy(newPrompt);
    prompt.swap(promptCopy);
    columns = newColumns <= 0 ? 80 : std::max(newColumns, 2);
    buffer.clear();
    cursorAt = 0;
    historyAt = history.size();
    draft.clear();
    keys.reset();
    cutLength = 0;
    dropping = false;
    // A prompt that fills its last row leaves the terminal in its pending wrap.
    Place place;
    draw(nullptr, prompt, place, std::string_view::npos, columns);
    drawing = Drawing();
    drawing.end = place;
    drawing.cursor = place;
}

LineEditor::Step LineEditor::take(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    if (afterCarriageReturn && value == '\n') {
        afterCarriageReturn = false;
        return Step::editing;
    }
    Step step = Step::editing;
    if (dropping) {
        if (value == '\r' || value == '\n') {
            step = enter(); // needs no memory: the answer is empty
            dropping = false;
        }
        afterCarriageReturn = step == Step::answered && value == '\r';
        return step;
    }
    if (keys.takesAsText(value)) {
        takeTextByte(value); // the decoder stays as it is
        afterCarriageReturn = false;
        return Step::editing;
    }
    step = takeKey(value);
    afterCarriageReturn = step == Step::answered && value == '\r';
    return step;
}

LineEditor::Step LineEditor::takeKey(unsigned char byte) {
    // The decoder as it was, so that a byte whose edit ran out of memory is not taken.
    const KeyDecoder before = keys;
    try {
        return apply(keys.take(byte), byte);
    } catch (...) {
        keys = before;
        throw;
    }
}

LineEditor::Step LineEditor::apply(KeyDecoder::Action action, unsigned char byte) {
    using Action = KeyDecoder::Action;
    if (action == Action::text || (action == Action::literal && byte >= 0x80)) {
        takeTextByte(byte);
        return Step::editing;
    }
    flushCutCharacter();
    switch (action) {
    case Action::none:
    case Action::text:
    case Action::quotedInsert:
        break;
    case Action::literal:
        // No answer holds an LF.
        if (byte != '\n') {
            const char single = static_cast<char>(byte);
            insert(std::string_view(&single, 1));
        }
        break;
    case Action::left:
        moveLeft();
        break;
    case Action::right:
        moveRight();
        break;
    case Action::wordLeft:
        moveCursorTo(wordStartBefore(cursorAt, isNoBlank));
        break;
    case Action::wordRight:
        moveCursorTo(wordEndAfter(cursorAt, isNoBlank));
        break;
    case Action::backwardWord:
        moveCursorTo(wordStartBefore(cursorAt, isAlphanumeric));
        break;
    case Action::forwardWord:
        moveCursorTo(wordEndAfter(cursorAt, isAlphanumeric));
        break;
    case Action::killWord:
        deleteRange(cursorAt, wordEndAfter(cursorAt, isAlphanumeric));
        break;
    case Action::backwardKillWord:
        deleteRange(wordStartBefore(cursorAt, isAlphanumeric), cursorAt);
        break;
    case Action::home:
        moveCursorTo(0);
        break;
    case Action::end:
        moveCursorTo(buffer.size());
        break;
    case Action::deleteBackward:
        if (cursorAt > 0) {
            deleteRange(previousStop(cursorAt), cursorAt);
        }
        break;
    case Action::deleteForward:
        deleteUnderCursor();
        break;
    case Action::deleteOrEnd:
        if (buffer.empty()) {
            // The emptied answer is shown before the input ends.
            drawMarked();
            return Step::endOfInput;
        }
        deleteUnderCursor();
        break;
    case Action::killToEnd:
        deleteRange(cursorAt, buffer.size());
        break;
    case Action::killToStart:
        deleteRange(0, cursorAt);
        break;
    case Action::killWordBefore:
        deleteRange(wordStartBefore(cursorAt, isNoBlank), cursorAt);
        break;
    case Action::historyUp:
        historyUp();
        break;
    case Action::historyDown:
        historyDown();
        break;
    case Action::enter:
        return enter();
    }
    return Step::editing;
}

void LineEditor::takeTextByte(unsigned char byte) {
    if (cutLength > 0) {
        if (byte >= nextLow && byte <= nextHigh) {
            if (cutLength + 1 == cutNeeded) {
                // Written past cutLength, so that the character is not taken if memory runs out.
                cutCharacter[cutLength] = static_cast<char>(byte);
                insert(std::string_view(cutCharacter, cutNeeded));
                cutLength = 0;
            } else {
                cutCharacter[cutLength++] = static_cast<char>(byte);
                nextLow = 0x80;
                nextHigh = 0xBF;
            }
            return;
        }
        flushCutCharacter();
    }
    unsigned char low = 0;
    unsigned char high = 0;
    const std::size_t length = utf8SequenceLength(byte, low, high);
    if (length <= 1) {
        const char single = static_cast<char>(byte);
        insert(std::string_view(&single, 1));
        return;
    }
    cutCharacter[0] = static_cast<char>(byte);
    cutLength = 1;
    cutNeeded = length;
    nextLow = low;
    nextHigh = high;
}

void LineEditor::flushCutCharacter() {
    if (cutLength == 0) {
        return;
    }
    // Each byte of a character that was never completed is a character of its own.
    insert(std::string_view(cutCharacter, cutLength));
    cutLength = 0;
}

bool LineEditor::inSequence() const {
    return afterCarriageReturn || keys.inSequence();
}

void LineEditor::endSequence() {
    afterCarriageReturn = false;
    keys.endSequence();
}

LineEditor::Step LineEditor::enter() {
    const std::size_t written = pending.size();
    const Drawing before = drawing;
    try {
        drawMarked();
        // Below the answer's last row, unless a redraw has put the cursor there already.
        if (drawing.cursor.row <= drawing.end.row) {
            if (drawing.cursor.row < drawing.end.row) {
                appendSequence(pending, drawing.end.row - drawing.cursor.row, 'B');
            }
            pending += "\r\n";
        }
        if (!buffer.empty() && (history.empty() || history.back() != buffer)) {
            history.push_back(buffer);
        }
    } catch (...) {
        pending.resize(written);
        drawing = before;
        throw;
    }
    finished.swap(buffer);
    buffer.clear();
    cursorAt = 0;
    prompt.clear();
    drawing = Drawing();
    historyAt = history.size();
    draft.clear();
    return Step::answered;
}

void LineEditor::moveLeft() {
    if (cursorAt > 0) {
        moveCursorTo(previousStop(cursorAt));
    }
}

void LineEditor::moveRight() {
    if (cursorAt < buffer.size()) {
        moveCursorTo(nextStop(cursorAt));
    }
}

void LineEditor::deleteUnderCursor() {
    if (cursorAt < buffer.size()) {
        deleteRange(cursorAt, nextStop(cursorAt));
    }
}

void LineEditor::historyUp() {
    if (historyAt > 0) {
        showHistoryEntry(historyAt - 1);
    }
}

void LineEditor::historyDown() {
    if (historyAt < history.size()) {
        showHistoryEntry(historyAt + 1);
    }
}

void LineEditor::showHistoryEntry(std::size_t index) {
    std::string shown = index == history.size() ? draft : history[index];
    std::string keptDraft;
    const bool leavesDraft = historyAt == history.size();
    if (leavesDraft) {
        keptDraft = buffer;
    }
    const std::size_t shownEnd = shown.size();
    replace(std::move(shown), shownEnd);
    if (leavesDraft) {
        draft.swap(keptDraft);
    }
    historyAt = index;
}

std::size_t LineEditor::nextStop(std::size_t at) const {
    at += characterLength(buffer, at);
    while (at < buffer.size() && joinsPrevious(buffer, at)) {
        at += characterLength(buffer, at);
    }
    return at;
}

std::size_t LineEditor::previousStop(std::size_t at) const {
    do {
        at = characterStart(buffer, at - 1);
    } while (at > 0 && joinsPrevious(buffer, at));
    return at;
}

std::size_t LineEditor::wordStartBefore(std::size_t at, bool (*inWord)(char)) const {
    while (at > 0 && !inWord(buffer[at - 1])) {
        --at;
    }
    while (at > 0 && inWord(buffer[at - 1])) {
        --at;
    }
    // A word that begins with a combining mark begins with the character the mark is on.
    while (at > 0 && joinsPrevious(buffer, at)) {
        at = characterStart(buffer, at - 1);
    }
    return at;
}

std::size_t LineEditor::wordEndAfter(std::size_t at, bool (*inWord)(char)) const {
    while (at < buffer.size() && !inWord(buffer[at])) {
        ++at;
    }
    while (at < buffer.size() && inWord(buffer[at])) {
        ++at;
    }
    return at;
}

void LineEditor::insert(std::string_view bytes) {
    const std::size_t at = cursorAt;
    if (at == buffer.size() && !drawing.stale) {
        buffer.append(bytes);
        // Echoed, unless the bytes join a character begun before them, or a zero-width mark
        // would land on the row that a redraw's forced wrap began rather than after its
        // character.
        const bool echoed =
            characterStart(buffer, at) == at &&
            (drawing.cursor == drawing.end || (drawing.cursor == normalised(drawing.end, columns) &&
                                               firstGlyphColumns(std::string_view(buffer).substr(
                                                   at, characterLength(buffer, at))) > 0));
        if (echoed) {
            const std::size_t written = pending.size();
            Place place = drawing.end;
            try {
                if (bytes == "\t" && drawing.cursor.column < columns) {
                    // The terminal's own echo writes the Tab, which moves where the drawing
                    // puts it. In the pending wrap terminals differ on it: blanks go there.
                    pending += '\t';
                    place = normalised(place, columns);
                    place.column = tabEnd(place.column, columns);
                } else {
                    draw(&pending, std::string_view(buffer).substr(at), place,
                         std::string_view::npos, columns);
                }
            } catch (...) {
                pending.resize(written);
                buffer.resize(at);
                throw;
            }
            drawing.end = place;
            drawing.cursor = place;
            drawing.cursorOffset = buffer.size();
            cursorAt = buffer.size();
            return;
        }
    } else {
        buffer.insert(at, bytes);
    }
    edited(at, at + bytes.size());
}

void LineEditor::deleteRange(std::size_t from, std::size_t to) {
    if (from == to) {
        return;
    }
    buffer.erase(from, to - from);
    edited(from, from);
}

void LineEditor::moveCursorTo(std::size_t offset) {
    if (offset == cursorAt) {
        return;
    }
    if (drawing.stale) {
        cursorAt = offset; // the redraw marked puts the cursor there
        return;
    }
    const Place cell = cellOf(offset, columns);
    if (cell.row > drawing.end.row) {
        // The row after a drawing that ends in the pending wrap may not exist yet: no cursor
        // move reaches it, so the redraw's forced wrap makes it.
        cursorAt = offset;
        markChanged(buffer.size());
        return;
    }
    const std::size_t written = pending.size();
    try {
        appendMove(pending, drawing.cursor, cell);
    } catch (...) {
        pending.resize(written);
        throw;
    }
    drawing.cursor = cell;
    drawing.cursorOffset = offset;
    cursorAt = offset;
}

void LineEditor::replace(std::string text, std::size_t newCursor) {
    buffer.swap(text);
    edited(0, newCursor);
}

void LineEditor::edited(std::size_t from, std::size_t newCursor) {
    // An edit can join the bytes around it into one character: the cursor goes to its end.
    while (newCursor < buffer.size() && characterStart(buffer, newCursor) != newCursor) {
        ++newCursor;
    }
    cursorAt = newCursor;
    markChanged(from);
}

void LineEditor::markChanged(std::size_t from) {
    drawing.changedFrom = drawing.stale ? std::min(drawing.changedFrom, from) : from;
    drawing.stale = true;
    if (from < drawing.knownOffset) {
        drawing.knownColumns = 0;
    }
}

std::string& LineEditor::output() {
    drawMarked();
    return pending;
}

void LineEditor::drawMarked() {
    if (!drawing.stale) {
        return;
    }
    // The first character that may show otherwise than it does: an edit can join the bytes
    // before it into one character.
    std::size_t from = std::min(drawing.changedFrom, buffer.size());
    if (from < buffer.size()) {
        from = characterStart(buffer, from);
    }
    const std::size_t written = pending.size();
    const Drawing before = drawing;
    try {
        Place cell;
        // The redraw begins at the character before that one (with its marks), which stands on
        // the screen as it is, so that its cell exists and the pending wrap before it needs no
        // care.
        std::size_t start = from == 0 ? 0 : previousStop(from);
        Place startPlace = start == 0 ? Place() : placeOf(start, columns);
        // A Tab from the last column takes no cell: a mark after it stands on the cell before.
        while (start > 0 && buffer[start] == '\t' && startPlace.column < columns &&
               tabEnd(startPlace.column, columns) == startPlace.column) {
            start = previousStop(start);
            startPlace = start == 0 ? Place() : placeOf(start, columns);
        }
        const Place startCell =
            start == 0
                ? Place()
                : shownAt(startPlace,
                          std::string_view(buffer).substr(start, characterLength(buffer, start)),
                          columns);
        if (start == 0 || startCell.row < wholeRedrawRows) {
            drawing.end = appendRedraw(pending, drawing.cursor.row, buffer, cursorAt, cell);
        } else {
            appendMove(pending, drawing.cursor, startCell);
            pending += "\x1b[J";
            Place place = startPlace;
            cell = draw(&pending, std::string_view(buffer).substr(start), place,
                        cursorAt >= start ? cursorAt - start : std::string_view::npos, columns);
            if (cursorAt < start) {
                cell = cellOf(cursorAt, columns);
            }
            leaveDrawing(pending, place, cell);
            drawing.end = place;
            drawing.knownOffset = start;
            drawing.knownPlace = startPlace;
            drawing.knownColumns = columns;
        }
        drawing.cursor = cell;
        drawing.cursorOffset = cursorAt;
        drawing.stale = false;
    } catch (...) {
        pending.resize(written);
        drawing = before;
        throw;
    }
}

void LineEditor::resize(int newColumns) {
    const int oldColumns = columns;
    const Drawing before = drawing;
    columns = newColumns <= 0 ? 80 : std::max(newColumns, 2);
    const std::size_t written = pending.size();
    try {
        // The row that the cursor is on if the terminal rewrapped what it shows, and the one it
        // is on if it kept its rows: the redraw goes up by the fewer.
        Place rewrapped;
        if (drawing.stale) {
            // What it shows is older than the answer: the text before both the change and the
            // cursor is as shown, and the row where it ends is the highest the cursor can be on.
            draw(nullptr, prompt, rewrapped, std::string_view::npos, columns);
            draw(nullptr,
                 std::string_view(buffer).substr(
                     0, std::min({drawing.changedFrom, drawing.cursorOffset, buffer.size()})),
                 rewrapped, std::string_view::npos, columns);
        } else if (cursorAt == buffer.size() && drawing.cursor == drawing.end) {
            draw(nullptr, prompt, rewrapped, std::string_view::npos, columns);
            draw(nullptr, buffer, rewrapped, std::string_view::npos, columns);
        } else {
            rewrapped = cellOf(cursorAt, columns);
        }
        Place cell;
        drawing.end = appendRedraw(pending, std::min(drawing.cursor.row, rewrapped.row), buffer,
                                   cursorAt, cell);
        drawing.cursor = cell;
        drawing.cursorOffset = cursorAt;
        drawing.stale = false;
    } catch (...) {
        columns = oldColumns;
        drawing = before;
        pending.resize(written);
        throw;
    }
}

void LineEditor::dropAnswer() {
    std::string().swap(buffer);
    std::string().swap(draft);
    cursorAt = 0;
    historyAt = history.size();
    keys.reset();
    cutLength = 0;
    // The answer shown stays on the screen, as output() leaves it: `drawing` says where, for
    // the Enter that ends the line. No redraw is made of an answer dropped.
    drawing.stale = false;
    drawing.knownColumns = 0;
    dropping = true;
}

void LineEditor::redraw() {
    const std::size_t written = pending.size();
    Place cell;
    Place newEnd;
    try {
        newEnd = appendRedraw(pending, 0, buffer, cursorAt, cell);
    } catch (...) {
        pending.resize(written);
        throw;
    }
    drawing.end = newEnd;
    drawing.cursor = cell;
    drawing.cursorOffset = cursorAt;
    drawing.stale = false;
}

void LineEditor::waysPastTheAnswer(std::string& toItsEnd, std::string& below) const {
    toItsEnd.clear();
    below.clear();
    // As Enter goes: down to the answer's last row, then a line end (which scrolls at the
    // screen's foot, where a move down would not), unless a redraw has put the cursor below.
    if (drawing.cursor.row <= drawing.end.row) {
        if (drawing.cursor.row < drawing.end.row) {
            appendSequence(below, drawing.end.row - drawing.cursor.row, 'B');
        }
        below += "\r\n";
    }
    if (drawing.end.column < columns) {
        appendMove(toItsEnd, drawing.cursor, drawing.end);
    } else if (!(drawing.cursor == drawing.end)) {
        // The end is in the pending wrap, which no move reaches: what follows the answer
        // would begin the next row.
        toItsEnd = below;
    }
}

LineEditor::Place LineEditor::appendRedraw(std::string& out, int rowsUp, std::string_view text,
                                           std::size_t cursorOffset, Place& cell) const {
    out += '\r';
    if (rowsUp > 0) {
        appendSequence(out, rowsUp, 'A');
    }
    out += "\x1b[J";
    Place place;
    draw(&out, prompt, place, std::string_view::npos, columns);
    cell = draw(&out, text, place, cursorOffset, columns);
    leaveDrawing(out, place, cell);
    return place;
}

void LineEditor::leaveDrawing(std::string& out, Place drawn, Place cell) const {
    Place at = drawn;
    if (drawn.column == columns) {
        // Out of the pending wrap, whose effect on later moves terminals do not agree on.
        out += " \r";
        at = normalised(drawn, columns);
    }
    appendMove(out, at, cell);
}

LineEditor::Place LineEditor::placeOf(std::size_t offset, int width) const {
    Place place;
    std::size_t from = 0;
    const std::size_t known = drawing.knownOffset;
    if (drawing.knownColumns == width && known <= offset &&
        (known == buffer.size() || characterStart(buffer, known) == known)) {
        place = drawing.knownPlace;
        from = known;
    } else {
        draw(nullptr, prompt, place, std::string_view::npos, width);
    }
    draw(nullptr, std::string_view(buffer).substr(from, offset - from), place,
         std::string_view::npos, width);
    return place;
}

LineEditor::Place LineEditor::cellOf(std::size_t offset, int width) const {
    const Place place = placeOf(offset, width);
    if (offset >= buffer.size()) {
        return normalised(place, width);
    }
    return shownAt(place, std::string_view(buffer).substr(offset, characterLength(buffer, offset)),
                   width);
}

LineEditor::Place LineEditor::shownAt(Place place, std::string_view character, int width) {
    const int firstColumns = firstGlyphColumns(character);
    return place.column >= width || (firstColumns > 0 && place.column + firstColumns > width)
               ? Place{place.row + 1, 0}
               : place;
}

LineEditor::Place LineEditor::draw(std::string* out, std::string_view text, Place& place,
                                   std::size_t cursorOffset, int width) {
    Place cell;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = characterLength(text, at);
        const std::string_view character = text.substr(at, length);
        if (at == cursorOffset) {
            cell = shownAt(place, character, width);
        }
        drawCharacter(out, character, place, width);
        at += length;
    }
    if (cursorOffset >= text.size()) {
        cell = normalised(place, width);
    }
    return cell;
}

void LineEditor::drawCharacter(std::string* out, std::string_view character, Place& place,
                               int width) {
    if (character == "\t") {
        // Blanks to where the terminal's Tab stops. In the pending wrap, where terminals differ
        // on a Tab, the first blank wraps, and the rest go as far as a Tab from the next row's
        // start would.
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
            const std::size_t length = characterLength(control.form, at);
            drawCharacter(out, control.form.substr(at, length), place, width);
            at += length;
        }
        return;
    }
    if (isInvalid(character)) {
        advance(out, invalidMark, 1, place, width);
        return;
    }
    advance(out, character, characterColumns(codePointOf(character)), place, width);
}

void LineEditor::advance(std::string* out, std::string_view glyph, int glyphColumns, Place& place,
                         int width) {
    if (glyphColumns > 0 && place.column + glyphColumns > width) {
        place = Place{place.row + 1, 0};
    }
    if (out != nullptr) {
        out->append(glyph);
    }
    place.column += glyphColumns;
}

void LineEditor::appendMove(std::string& out, Place from, Place to) {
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

LineEditor::Place LineEditor::normalised(Place place, int width) {
    return place.column >= width ? Place{place.row + 1, 0} : place;
}
