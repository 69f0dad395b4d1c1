#pragma once

#include "Utf8.h"

#include <cstddef>
#include <string_view>

// The characters of an answer at a terminal, whatever the locale: a character is a whole valid
// UTF-8 sequence, or else one byte of its own (shown as U+FFFD, or for 80 to 9F by the form that
// names it). Needs no memory. The small functions that every drawn character goes through
// are inline, as the drawing's walk over a long answer calls them for each character.

inline unsigned char byteAt(std::string_view text, std::size_t at) {
    return static_cast<unsigned char>(text[at]);
}

// The length of the character that begins at `at`: its whole valid UTF-8 sequence, else 1.
inline std::size_t characterLength(std::string_view text, std::size_t at) {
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

// The character that begins at `at`.
inline std::string_view characterAt(std::string_view text, std::size_t at) {
    return text.substr(at, characterLength(text, at));
}

// The start of the character that holds the byte at `at` (`at` before the end). A character's
// bytes after its first are continuation bytes, so its start is at most 3 bytes back, at the
// nearest byte that is none.
inline std::size_t characterStart(std::string_view text, std::size_t at) {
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
inline char32_t codePointOf(std::string_view character) {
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

// Whether `character` is a byte that begins no valid sequence, a character of its own.
inline bool isInvalid(std::string_view character) {
    return character.size() == 1 && byteAt(character, 0) >= 0x80;
}

// The columns of the first thing that the drawing of `character` writes: a visible form's first
// character, 1 for a Tab's first blank and for U+FFFD.
int firstGlyphColumns(std::string_view character);

// Whether the character at `at` is a combining mark or another of zero columns, which moves and
// is deleted with the character before it.
bool joinsPrevious(std::string_view text, std::size_t at);

// Where the cursor goes from `at` past the character after it and the marks that join it (`at`
// before the end); and back past the character before it (`at` after the start).
std::size_t nextStop(std::string_view text, std::size_t at);
std::size_t previousStop(std::string_view text, std::size_t at);
