#include "LineEditor.h"

#include "CharacterWidth.h"
#include "Utf8.h"
#include "VisibleControls.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::string_view invalidMark = "\xEF\xBF\xBD"; // U+FFFD
constexpr int tabStop = 8;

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
    sequence = Sequence::none;
    cutLength = 0;
    dropping = false;
    // A prompt that fills its last row leaves the terminal in its pending wrap.
    Place place;
    draw(nullptr, prompt, place, std::string_view::npos, columns);
    end = place;
    terminalCursor = place;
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
    switch (sequence) {
    case Sequence::literalNext:
        if (value >= 0x80) {
            takeTextByte(value);
        } else if (value != '\n') {
            flushCutCharacter();
            insert(std::string_view(&byte, 1));
        }
        sequence = Sequence::none;
        break;
    case Sequence::escape:
    case Sequence::controlSequence:
    case Sequence::singleShift:
        if (!takeSequenceByte(value)) {
            step = takeGround(value);
        }
        break;
    case Sequence::none:
        step = takeGround(value);
        break;
    }
    afterCarriageReturn = step == Step::answered && value == '\r';
    return step;
}

LineEditor::Step LineEditor::takeGround(unsigned char byte) {
    if (byte >= 0x20 && byte != 0x7F) {
        takeTextByte(byte);
        return Step::editing;
    }
    flushCutCharacter();
    return takeControl(byte);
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

LineEditor::Step LineEditor::takeControl(unsigned char byte) {
    switch (byte) {
    case 0x01: // Ctrl-A
        moveCursorTo(0);
        break;
    case 0x02: // Ctrl-B
        moveLeft();
        break;
    case 0x04: // Ctrl-D
        if (buffer.empty()) {
            return Step::endOfInput;
        }
        deleteUnderCursor();
        break;
    case 0x05: // Ctrl-E
        moveCursorTo(buffer.size());
        break;
    case 0x06: // Ctrl-F
        moveRight();
        break;
    case 0x08: // Ctrl-H
    case 0x7F: // DEL
        if (cursorAt > 0) {
            deleteRange(previousStop(cursorAt), cursorAt);
        }
        break;
    case '\t':
        insert("\t");
        break;
    case '\n':
    case '\r':
        return enter();
    case 0x0B: // Ctrl-K
        deleteRange(cursorAt, buffer.size());
        break;
    case 0x0E: // Ctrl-N
        historyDown();
        break;
    case 0x10: // Ctrl-P
        historyUp();
        break;
    case 0x15: // Ctrl-U
        deleteRange(0, cursorAt);
        break;
    case 0x16: // Ctrl-V
        sequence = Sequence::literalNext;
        break;
    case 0x17: // Ctrl-W
        deleteRange(wordStartBefore(cursorAt), cursorAt);
        break;
    case 0x1B: // ESC
        sequence = Sequence::escape;
        break;
    default:
        break;
    }
    return Step::editing;
}

bool LineEditor::takeSequenceByte(unsigned char byte) {
    if (sequence == Sequence::escape) {
        if (byte != '[' && byte != 'O') {
            sequence = Sequence::none;
            return false;
        }
        sequence = byte == '[' ? Sequence::controlSequence : Sequence::singleShift;
        parameterCount = 0;
        unknownSequence = false;
        return true;
    }
    if (byte >= 0x30 && byte <= 0x3F) {
        if (parameterCount < sizeof parameters) {
            parameters[parameterCount++] = static_cast<char>(byte);
        } else {
            unknownSequence = true;
        }
        return true;
    }
    if (byte >= 0x20 && byte <= 0x2F) {
        unknownSequence = true;
        return true;
    }
    if (byte < 0x40 || byte > 0x7E) {
        sequence = Sequence::none;
        return false;
    }
    if (!unknownSequence) {
        runSequence(static_cast<char>(byte));
    }
    sequence = Sequence::none;
    return true;
}

void LineEditor::runSequence(char final) {
    const Sequence kind = sequence;
    const std::string_view given(parameters, parameterCount);
    const bool plain = given.empty() || (kind == Sequence::controlSequence && given == "1");
    if (plain) {
        switch (final) {
        case 'A':
            historyUp();
            return;
        case 'B':
            historyDown();
            return;
        case 'C':
            moveRight();
            return;
        case 'D':
            moveLeft();
            return;
        case 'H':
            moveCursorTo(0);
            return;
        case 'F':
            moveCursorTo(buffer.size());
            return;
        default:
            break;
        }
    }
    if (kind != Sequence::controlSequence) {
        return;
    }
    if (given == "1;5" && final == 'C') {
        moveCursorTo(wordEndAfter(cursorAt));
    } else if (given == "1;5" && final == 'D') {
        moveCursorTo(wordStartBefore(cursorAt));
    } else if (final == '~' && (given == "1" || given == "7")) {
        moveCursorTo(0);
    } else if (final == '~' && (given == "4" || given == "8")) {
        moveCursorTo(buffer.size());
    } else if (final == '~' && given == "3") {
        deleteUnderCursor();
    }
}

LineEditor::Step LineEditor::enter() {
    const std::size_t written = pending.size();
    try {
        // Below the answer's last row, unless a redraw has put the cursor there already.
        if (terminalCursor.row <= end.row) {
            if (terminalCursor.row < end.row) {
                appendSequence(pending, end.row - terminalCursor.row, 'B');
            }
            pending += "\r\n";
        }
        if (!buffer.empty() && (history.empty() || history.back() != buffer)) {
            history.push_back(buffer);
        }
    } catch (...) {
        pending.resize(written);
        throw;
    }
    finished.swap(buffer);
    buffer.clear();
    cursorAt = 0;
    prompt.clear();
    end = Place();
    terminalCursor = Place();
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

std::size_t LineEditor::wordStartBefore(std::size_t at) const {
    while (at > 0 && isBlank(buffer[at - 1])) {
        --at;
    }
    while (at > 0 && !isBlank(buffer[at - 1])) {
        --at;
    }
    return at;
}

std::size_t LineEditor::wordEndAfter(std::size_t at) const {
    while (at < buffer.size() && isBlank(buffer[at])) {
        ++at;
    }
    while (at < buffer.size() && !isBlank(buffer[at])) {
        ++at;
    }
    return at;
}

void LineEditor::insert(std::string_view bytes) {
    if (cursorAt == buffer.size()) {
        const std::size_t oldSize = buffer.size();
        buffer.append(bytes);
        // Echoed, unless the bytes join a character begun before them, or a zero-width mark
        // would land on the row that a redraw's forced wrap began rather than after its
        // character.
        const bool echoed =
            characterStart(buffer, oldSize) == oldSize &&
            (terminalCursor == end || (terminalCursor == normalised(end, columns) &&
                                       firstGlyphColumns(std::string_view(buffer).substr(
                                           oldSize, characterLength(buffer, oldSize))) > 0));
        if (echoed) {
            const std::size_t written = pending.size();
            Place place = end;
            try {
                draw(&pending, std::string_view(buffer).substr(oldSize), place,
                     std::string_view::npos, columns);
            } catch (...) {
                pending.resize(written);
                buffer.resize(oldSize);
                throw;
            }
            end = place;
            terminalCursor = place;
            cursorAt = buffer.size();
            return;
        }
        buffer.resize(oldSize);
    }
    std::string edited;
    edited.reserve(buffer.size() + bytes.size());
    edited.append(buffer, 0, cursorAt).append(bytes).append(buffer, cursorAt);
    replace(std::move(edited), cursorAt + bytes.size());
}

void LineEditor::deleteRange(std::size_t from, std::size_t to) {
    if (from == to) {
        return;
    }
    std::string edited = buffer;
    edited.erase(from, to - from);
    replace(std::move(edited), from);
}

void LineEditor::moveCursorTo(std::size_t offset) {
    if (offset == cursorAt) {
        return;
    }
    const Place cell = cellOf(offset, columns);
    if (cell.row > end.row) {
        // The row after a drawing that ends in the pending wrap may not exist yet: no cursor
        // move reaches it, so the redraw's forced wrap makes it.
        replace(buffer, offset);
        return;
    }
    const std::size_t written = pending.size();
    try {
        appendMove(pending, terminalCursor, cell);
    } catch (...) {
        pending.resize(written);
        throw;
    }
    terminalCursor = cell;
    cursorAt = offset;
}

void LineEditor::replace(std::string edited, std::size_t newCursor) {
    // An edit can join the bytes around it into one character: the cursor goes to its end.
    while (newCursor < edited.size() && characterStart(edited, newCursor) != newCursor) {
        ++newCursor;
    }
    const std::size_t written = pending.size();
    Place cell;
    Place newEnd;
    try {
        newEnd = appendRedraw(pending, terminalCursor.row, edited, newCursor, cell);
    } catch (...) {
        pending.resize(written);
        throw;
    }
    buffer.swap(edited);
    cursorAt = newCursor;
    end = newEnd;
    terminalCursor = cell;
}

void LineEditor::resize(int newColumns) {
    const int oldColumns = columns;
    columns = newColumns <= 0 ? 80 : std::max(newColumns, 2);
    const std::size_t written = pending.size();
    try {
        // The row that the cursor is on if the terminal rewrapped what it shows, and the one it
        // is on if it kept its rows: the redraw goes up by the fewer.
        Place rewrapped = cellOf(cursorAt, columns);
        if (cursorAt == buffer.size() && terminalCursor == end) {
            Place place;
            draw(nullptr, prompt, place, std::string_view::npos, columns);
            draw(nullptr, buffer, place, std::string_view::npos, columns);
            rewrapped = place;
        }
        Place cell;
        const Place newEnd = appendRedraw(pending, std::min(terminalCursor.row, rewrapped.row),
                                          buffer, cursorAt, cell);
        end = newEnd;
        terminalCursor = cell;
    } catch (...) {
        columns = oldColumns;
        pending.resize(written);
        throw;
    }
}

void LineEditor::dropAnswer() {
    std::string().swap(buffer);
    std::string().swap(draft);
    std::string().swap(pending);
    cursorAt = 0;
    historyAt = history.size();
    sequence = Sequence::none;
    cutLength = 0;
    // The answer shown stays on the screen: `end` and `terminalCursor` say where, for the
    // Enter that ends the line.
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
    end = newEnd;
    terminalCursor = cell;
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
    Place at = place;
    if (place.column == columns) {
        // Out of the pending wrap, whose effect on later moves terminals do not agree on.
        out += " \r";
        at = normalised(place, columns);
    }
    appendMove(out, at, cell);
    return place;
}

LineEditor::Place LineEditor::cellOf(std::size_t offset, int width) const {
    Place place;
    draw(nullptr, prompt, place, std::string_view::npos, width);
    return draw(nullptr, buffer, place, offset, width);
}

LineEditor::Place LineEditor::draw(std::string* out, std::string_view text, Place& place,
                                   std::size_t cursorOffset, int width) {
    Place cell;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = characterLength(text, at);
        const std::string_view character = text.substr(at, length);
        if (at == cursorOffset) {
            const int firstColumns = firstGlyphColumns(character);
            cell =
                place.column >= width || (firstColumns > 0 && place.column + firstColumns > width)
                    ? Place{place.row + 1, 0}
                    : place;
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
        place = normalised(place, width);
        const int blanks = std::min(tabStop - place.column % tabStop, width - place.column);
        for (int i = 0; i < blanks; ++i) {
            advance(out, " ", 1, place, width);
        }
        return;
    }
    if (isInvalid(character)) {
        advance(out, invalidMark, 1, place, width);
        return;
    }
    const VisibleControl control = visibleControlAt(character);
    if (!control.form.empty()) {
        for (std::size_t at = 0; at < control.form.size();) {
            const std::size_t length = characterLength(control.form, at);
            drawCharacter(out, control.form.substr(at, length), place, width);
            at += length;
        }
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
