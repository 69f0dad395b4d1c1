#pragma once

#include <cstddef>
#include <string_view>

// The rules of UTF-8 that both what a console shows and how an input is decoded need.

// The length of the character that `lead` begins (1 to 4), and the range its second byte
// must lie in, which rules out overlong forms, surrogates and values beyond U+10FFFF. 0 when
// `lead` begins no character.
std::size_t utf8SequenceLength(unsigned char lead, unsigned char& low, unsigned char& high);

// Whether `byte` is one of the bytes that follow a character's first: 80 to BF.
bool isUtf8Continuation(unsigned char byte);

// The length of the valid character at the start of `text`, 1 to 4; 0 when `text` is empty or
// starts with no valid character. `cut` tells, for 0, whether `text` ends inside the start of
// one: a character that the bytes after `text` may complete.
std::size_t validCharacterLength(std::string_view text, bool& cut);

// Whether a text that arrives in pieces, cut anywhere, is valid UTF-8 as a whole. Needs no
// memory.
class Utf8Check {
public:
    // Takes the next piece of the text.
    void take(std::string_view bytes);

    // Takes the next byte of the text: false once a byte belongs to no valid character.
    bool takeByte(unsigned char byte);

    // Whether the bytes taken end where a character ends, none of one left to come.
    bool atCharacterEnd() const { return needed == 0; }

    // Whether all that was taken is valid UTF-8, with no character left cut at its end.
    bool valid() const { return !broken && needed == 0; }

private:
    bool broken = false;      // a byte was found that belongs to no valid character
    std::size_t needed = 0;   // the bytes that the character begun last still needs
    unsigned char low = 0x80; // while some are needed, the range of the next one
    unsigned char high = 0xBF;
};
