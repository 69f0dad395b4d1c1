#include "Utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

namespace {

struct CharacterCase {
    const char* why;
    std::string_view text;
    std::size_t length; // of the valid character at its start
    bool cut;           // for 0: the text ends inside the start of one
};

// What decides whether a byte 80 to 9F is shown as itself, as part of a character, or named.
TEST(ValidCharacterLength, TellsAWholeCharacterFromACutOneAndFromNone) {
    const CharacterCase cases[] = {
        {"no text, no character and nothing cut", "", 0, false},
        {"ASCII", "a", 1, false},
        {"a C1 control in UTF-8", "\xC2\x9B", 2, false},
        {"three bytes, the last 80 to 9F", "\xE2\x80\x9Bx", 3, false},
        {"four bytes", "\xF0\x9F\x98\x80", 4, false},
        {"a lone continuation byte", "\x9B", 0, false},
        {"a lead that the text ends after", "\xC2", 0, true},
        {"two of three bytes", "\xE2\x80", 0, true},
        {"a lead that the next byte breaks", "\xE2\x80x", 0, false},
        {"an overlong form", "\xC0\x9B", 0, false},
        {"a surrogate", "\xED\xA0\x80", 0, false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0, false},
    };
    for (const CharacterCase& row : cases) {
        bool cut = !row.cut;
        EXPECT_EQ(validCharacterLength(row.text, cut), row.length) << row.why;
        EXPECT_EQ(cut, row.cut) << row.why;
    }
}

} // namespace
