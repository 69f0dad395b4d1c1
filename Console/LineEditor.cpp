#include "LineEditor.h"

#include "AnswerCharacters.h"
#include "UndoOnFailure.h"
#include "Utf8.h"

namespace {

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

} // namespace

void LineEditor::startAnswer(std::string_view prompt, int columns) {
    drawing.startAnswer(prompt, columns);
    clearAnswer();
}

void LineEditor::clearAnswer() {
    std::string().swap(buffer);
    cursorAt = 0;
    history.restart();
    keys.reset();
    cutLength = 0;
    dropping = false;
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
    return undoneOnFailure([&] { return apply(keys.take(byte), byte); },
                           [this, before = keys] { keys = before; });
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
    case Action::literal: {
        // No answer holds an LF: an LF after Ctrl-V is the CR of an Enter that the terminal
        // turned into LF before Ctrl-V's wait began (typed or pasted with it), or Ctrl-J;
        // either inserts the CR, as the terminal's line mode stores Ctrl-V then Enter.
        const char single = byte == '\n' ? '\r' : static_cast<char>(byte);
        insert(std::string_view(&single, 1));
        break;
    }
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
            deleteRange(previousStop(buffer, cursorAt), cursorAt);
        }
        break;
    case Action::deleteForward:
        deleteUnderCursor();
        break;
    case Action::deleteOrEnd:
        if (buffer.empty()) {
            // The emptied answer is shown before the input ends.
            drawing.drawMarked(buffer, cursorAt);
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
        showHistory(true);
        break;
    case Action::historyDown:
        showHistory(false);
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
    undoneOnFailure(
        [&] {
            drawing.endLine(buffer, cursorAt);
            history.add(buffer);
        },
        [this, before = drawing.snapshot()] { drawing.restore(before); });
    finished.swap(buffer);
    // The next answer, unless one is started, follows an empty prompt on the row Enter moved to.
    drawing.startAnswer({}, drawing.width());
    clearAnswer();
    return Step::answered;
}

void LineEditor::moveLeft() {
    if (cursorAt > 0) {
        moveCursorTo(previousStop(buffer, cursorAt));
    }
}

void LineEditor::moveRight() {
    if (cursorAt < buffer.size()) {
        moveCursorTo(nextStop(buffer, cursorAt));
    }
}

void LineEditor::deleteUnderCursor() {
    if (cursorAt < buffer.size()) {
        deleteRange(cursorAt, nextStop(buffer, cursorAt));
    }
}

void LineEditor::showHistory(bool older) {
    if (history.step(older, buffer)) {
        edited(0, buffer.size());
    }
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
    if (at == buffer.size() && !drawing.isMarked()) {
        buffer.append(bytes);
        if (undoneOnFailure([&] { return drawing.echo(buffer, at); }, [&] { buffer.resize(at); })) {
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
    if (offset != cursorAt) {
        drawing.moveCursor(buffer, offset);
        cursorAt = offset;
    }
}

void LineEditor::edited(std::size_t from, std::size_t newCursor) {
    // An edit can join the bytes around it into one character: the cursor goes to its end.
    while (newCursor < buffer.size() && characterStart(buffer, newCursor) != newCursor) {
        ++newCursor;
    }
    cursorAt = newCursor;
    drawing.markChanged(from);
}

std::string& LineEditor::output() {
    drawing.drawMarked(buffer, cursorAt);
    return drawing.output();
}

void LineEditor::resize(int columns) {
    drawing.resize(buffer, cursorAt, columns);
}

void LineEditor::dropAnswer() {
    clearAnswer();
    // The answer shown stays on the screen, as output() leaves it, for the Enter that ends the
    // line. No redraw is made of an answer dropped.
    drawing.keepAsShown();
    dropping = true;
}

void LineEditor::redrawAfterComingBack() {
    drawing.redrawAfterComingBack(buffer, cursorAt);
}

void LineEditor::waysPastTheAnswer(std::string& toItsEnd, std::string& below) const {
    drawing.waysPastTheAnswer(toItsEnd, below);
}
