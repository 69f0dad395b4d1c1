/*
 * Turns typed bytes into editor actions with a state machine that is fed one byte per call. In the
 * ground state a byte is tried as one of the terminal's own keys, then as text, then as ESC or a
 * one-byte row of the table. ESC starts collecting a sequence, which is looked up once its final
 * byte comes, so the bytes before that give `none`. A byte that can't continue a sequence puts the
 * state back to ground and goes through the ground path in the same call.
 */
#include "KeyDecoder.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr char escapeByte = '\x1b';
// No key has more parameter bytes than this; a longer sequence is none of ours.
constexpr std::size_t maxParameters = 8;

// Only a whole match counts, length included, so a NUL byte is a key of length 1 that matches no
// row, not an empty one.
KeyDecoder::Action boundTo(std::string_view keys) {
    const auto* found =
        std::find_if(std::begin(keyBindings), std::end(keyBindings),
                     [keys](const KeyDecoder::Binding& binding) { return binding.keys == keys; });
    return found == std::end(keyBindings) ? KeyDecoder::Action::none : found->action;
}

bool isIntermediate(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x2F;
}

} // namespace

KeyDecoder::Action KeyDecoder::take(unsigned char byte) {
    switch (state) {
    case State::ground:
        return takeGround(byte);
    case State::literalNext:
        // The wait covers one byte only, and that byte skips every lookup: Ctrl-V then ESC gives a
        // literal ESC and begins no sequence.
        state = State::ground;
        return Action::literal;
    case State::escape:
    case State::escapeIntermediate:
    case State::controlSequence:
    case State::singleShift:
    case State::string:
    case State::stringEscape:
    case State::linuxKey:
    case State::mouseReport:
        break;
    }
    Action action = Action::none;
    // False comes back only with the state already at ground, so takeGround() may begin a new
    // sequence with this same byte.
    if (!takeSequenceByte(byte, action)) {
        action = takeGround(byte);
    }
    return action;
}

void KeyDecoder::setTerminalKeys(const TerminalKeys& keys) {
    terminal = keys;
    // Lets takesAsText() skip the terminal key lookup for plain typing unless one of these keys
    // could pass for text.
    printableTerminalKey = false;
    for (const int key : {keys.erase, keys.kill, keys.wordErase, keys.literalNext}) {
        printableTerminalKey = printableTerminalKey || (key >= 0x20 && key != 0x7F);
    }
}

KeyDecoder::Action KeyDecoder::terminalKeyAction(unsigned char byte) const {
    // In the order the line mode tries them, should two be the same byte.
    if (byte == terminal.erase) {
        return Action::deleteBackward;
    }
    if (byte == terminal.wordErase) {
        return Action::killWordBefore;
    }
    if (byte == terminal.kill) {
        return Action::killToStart;
    }
    if (byte == terminal.literalNext) {
        return Action::quotedInsert;
    }
    return Action::none;
}

KeyDecoder::Action KeyDecoder::takeGround(unsigned char byte) {
    const Action own = terminalKeyAction(byte);
    if (own != Action::none) {
        if (own == Action::quotedInsert) {
            state = State::literalNext;
        }
        return own;
    }
    if (byte >= 0x20 && byte != 0x7F) {
        return Action::text;
    }
    if (byte == 0x1B) {
        beginEscape();
        return Action::none;
    }
    const char key = static_cast<char>(byte);
    const Action action = boundTo(std::string_view(&key, 1));
    if (action == Action::quotedInsert) {
        state = State::literalNext;
    }
    return action;
}

void KeyDecoder::beginEscape() {
    state = State::escape;
    collected[0] = escapeByte;
    collectedLength = 1;
    unknownSequence = false;
}

bool KeyDecoder::takeSequenceByte(unsigned char byte, Action& action) {
    switch (state) {
    case State::string:
        if (byte == 0x07) {
            state = State::ground;
        } else if (byte == 0x1B) {
            state = State::stringEscape;
        }
        return true;
    case State::stringEscape:
        if (byte == '\\') {
            state = State::ground;
            return true;
        }
        // The string is over, cut by a sequence of its own.
        beginEscape();
        // The state is now `escape`, which never recurses, so this goes one level deep.
        return takeSequenceByte(byte, action);
    case State::linuxKey:
        state = State::ground;
        return byte >= 0x40 && byte <= 0x7E;
    case State::mouseReport:
        if (--reportLeft == 0) {
            state = State::ground;
        }
        return true;
    default:
        break;
    }
    if (state == State::escape || state == State::escapeIntermediate) {
        if (isIntermediate(byte)) {
            state = State::escapeIntermediate;
            return true;
        }
        // Only straight after ESC: behind an intermediate byte these are plain final bytes, so ESC
        // ( O is dropped whole.
        if (state == State::escape && (byte == '[' || byte == 'O')) {
            state = byte == '[' ? State::controlSequence : State::singleShift;
            collected[collectedLength++] = static_cast<char>(byte);
            return true;
        }
        if (state == State::escape) {
            if (std::string_view("]PX^_").find(static_cast<char>(byte)) != std::string_view::npos) {
                state = State::string;
                return true;
            }
            // Looked up before the range check below, since 7F and 08 lie outside it:
            // Alt-Backspace would otherwise lose its ESC and delete one character.
            const char keys[] = {escapeByte, static_cast<char>(byte)};
            action = boundTo(std::string_view(keys, sizeof keys));
            if (action != Action::none) {
                state = State::ground;
                return true;
            }
        }
        // ESC and a final byte (Alt and a key sends ESC and its byte) is a whole sequence
        // of its own, none of ours.
        state = State::ground;
        return byte >= 0x30 && byte <= 0x7E;
    }
    if (byte >= 0x30 && byte <= 0x3F) {
        // Eight parameter bytes fill `collected` up to index 9, which leaves index 10 of its 12
        // for the final byte. Further ones are swallowed but not stored.
        if (collectedLength < 2 + maxParameters) {
            collected[collectedLength++] = static_cast<char>(byte);
        } else {
            unknownSequence = true;
        }
        return true;
    }
    if (isIntermediate(byte)) {
        // The byte isn't stored, so without the flag ESC [ space A would be looked up as ESC [ A,
        // the Up key.
        unknownSequence = true;
        return true;
    }
    if (byte < 0x40 || byte > 0x7E) {
        state = State::ground;
        return false;
    }
    // A length of 2 means no parameters came: ESC [ 5 M is an ordinary sequence with no report
    // after it.
    if (state == State::controlSequence && collectedLength == 2 && !unknownSequence &&
        (byte == '[' || byte == 'M')) {
        // The Linux console's function keys, and a mouse report's three bytes, follow.
        state = byte == '[' ? State::linuxKey : State::mouseReport;
        reportLeft = 3;
        return true;
    }
    if (!unknownSequence) {
        // Must come before the state is reset, because finish() reads it to tell ESC [ from ESC O.
        action = finish(static_cast<char>(byte));
    }
    state = State::ground;
    return true;
}

KeyDecoder::Action KeyDecoder::finish(char final) {
    collected[collectedLength] = final;
    std::string_view keys(collected, collectedLength + 1);
    // ESC [ 1 A has size 4 and becomes ESC [ A, while ESC [ 1 ~ keeps its 1, being a row of its
    // own.
    if (state == State::controlSequence && keys.size() == 4 && keys[2] == '1' && final != '~') {
        // A parameter of 1 is the default: no modifier.
        const char plain[] = {escapeByte, '[', final};
        return boundTo(std::string_view(plain, sizeof plain));
    }
    return boundTo(keys);
}

bool KeyDecoder::inSequence() const {
    // A state added later counts as a sequence unless it is excluded here.
    return state != State::ground && state != State::literalNext;
}

void KeyDecoder::endSequence() {
    if (state != State::literalNext) {
        // The collected bytes can stay, as beginEscape() resets the length and the flag before
        // they are used again.
        state = State::ground;
    }
}
