/*
 * Checks how a stream of bytes becomes text: a leading mark selects UTF-8, UTF-16 or UTF-32, which
 * all come out as UTF-8, while input without a mark passes unchanged up to a Ctrl-Z. A
 * PiecesBuffer delivers the input in chosen pieces, a TextDecoder reads from it, and the tests
 * drain the decoder through iterators, or through an istream where the error state matters. The
 * text must not depend on where the pieces are cut. Whether the input was UTF-8 is asked only once
 * the decoder is drained.
 */
#include "TextDecoder.h"

#include "PiecesBuffer.h"

#include <gtest/gtest.h>

#include <istream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Everything that TextDecoder makes of a file that arrives in `pieces`.
std::string textOf(std::vector<std::string> pieces) {
    // The decoder is built on this buffer, so the buffer is declared first and outlives it.
    PiecesBuffer file(std::move(pieces));
    TextDecoder text(file);
    // The iterators take bytes straight from the decoder, with no istream between them to skip
    // blanks.
    return std::string(std::istreambuf_iterator<char>(&text), std::istreambuf_iterator<char>());
}

// "Zürich\r\n1€\n😀", the same text in each encoding.
const std::string utf8Text = "Z\xC3\xBCrich\r\n1\xE2\x82\xAC\n\xF0\x9F\x98\x80";
// The length is explicit because the text is full of NULs, and a plain literal would end at the
// first: a 2-byte mark and 13 units of 2 bytes make 28. U+1F600 takes two of the units: 0x1F600 -
// 0x10000 = 0xF600, whose upper ten bits give D83D and lower ten DE00. The literal is split before
// "1" because \01 would be read as one octal escape.
const std::string utf16LittleEndian = std::string("\xFF\xFEZ\0\xFC\0r\0i\0c\0h\0\r\0\n\0"
                                                  "1\0\xAC\x20\n\0\x3D\xD8\x00\xDE",
                                                  28);
// The same 13 units with the high byte first. An octal escape takes at most three digits, so \0001
// is a NUL and then the character 1.
const std::string utf16BigEndian = std::string("\xFE\xFF\0Z\0\xFC\0r\0i\0c\0h\0\r\0\n"
                                               "\0001\x20\xAC\0\n\xD8\x3D\xDE\x00",
                                               28);

// `units` as UTF-32 with its mark: any values, surrogates and values beyond U+10FFFF too.
std::string utf32(const std::u32string& units, bool littleEndian) {
    // The little-endian mark begins with FF FE, which is also the whole UTF-16 mark; only the two
    // NULs after it tell them apart.
    std::string bytes =
        littleEndian ? std::string("\xFF\xFE\0\0", 4) : std::string("\0\0\xFE\xFF", 4);
    for (const char32_t unit : units) {
        for (int byte = 0; byte < 4; ++byte) {
            // Little-endian shifts by 0, 8, 16, 24 and big-endian by 24, 16, 8, 0. U+1F600 thus
            // becomes 00 F6 01 00 or 00 01 F6 00.
            const int shift = littleEndian ? 8 * byte : 8 * (3 - byte);
            bytes.push_back(static_cast<char>((unit >> shift) & 0xFF));
        }
    }
    return bytes;
}

// One unit for each character, with no surrogate pair for the last: 12 units, so 52 bytes with the
// mark.
const std::u32string utf32Text = U"Z\u00FCrich\r\n1\u20AC\n\U0001F600";
const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD

TEST(TextDecoder, TheFirstBytesDecideTheEncoding) {
    // Rows that contain a NUL give their length, or the string would stop there. Some literals are
    // split before an A or a B because a hex escape takes every hex digit that follows: \xFEA
    // would be one escape, not FE and then A.
    const struct {
        const char* why;
        std::string file;
        // For marked input this is UTF-8, with U+FFFD for each unit that is cut or is no
        // character; for unmarked input it is the bytes themselves.
        std::string text;
    } cases[] = {
        {"no mark: bytes pass unchanged", "Paris\n\xE9\xFF\n", "Paris\n\xE9\xFF\n"},
        {"a UTF-8 mark is dropped", "\xEF\xBB\xBFParis\n", "Paris\n"},
        {"the mark alone", "\xEF\xBB\xBF", ""},
        {"only the first mark", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
        {"the start of a UTF-8 mark is text", "\xEF\xBBx", "\xEF\xBBx"},
        {"its first byte alone is text", "\xEF", "\xEF"},
        {"FF alone is text", "\xFFx", "\xFFx"},
        {"FE FE is text", "\xFE\xFE", "\xFE\xFE"},
        {"an empty file", "", ""},
        {"UTF-16 little-endian, as PowerShell and Notepad write it", utf16LittleEndian, utf8Text},
        {"UTF-16 big-endian", utf16BigEndian, utf8Text},
        {"a UTF-16 mark alone", "\xFF\xFE", ""},
        {"a later UTF-16 mark is text",
         std::string("\xFF\xFE\xFF\xFE"
                     "A\0",
                     6),
         "\xEF\xBB\xBF"
         "A"},
        {"NUL in UTF-16 is a NUL byte",
         std::string("\xFF\xFE"
                     "A\0\0\0",
                     6),
         std::string("A\0", 2)},
        {"a high surrogate without its low half",
         std::string("\xFF\xFE\x3D\xD8"
                     "A\0",
                     6),
         "\xEF\xBF\xBD"
         "A"},
        {"a low surrogate alone",
         std::string("\xFF\xFE\x00\xDE"
                     "A\0",
                     6),
         "\xEF\xBF\xBD"
         "A"},
        {"a high surrogate at the end", "\xFF\xFE\x3D\xD8", "\xEF\xBF\xBD"},
        // The edges of the surrogate ranges: U+1F400, and U+10FFFF, the last character.
        {"the lowest low surrogate completes a pair", std::string("\xFF\xFE\x3D\xD8\x00\xDC", 6),
         "\xF0\x9F\x90\x80"},
        {"the highest surrogates make the last character", "\xFE\xFF\xDB\xFF\xDF\xFF",
         "\xF4\x8F\xBF\xBF"},
        {"a last byte that leaves a unit cut",
         std::string("\xFF\xFE"
                     "A\0B",
                     5),
         "A\xEF\xBF\xBD"},
        {"a high surrogate, then a cut unit", std::string("\xFF\xFE\x3D\xD8\0", 5),
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"UTF-32 little-endian, as PowerShell writes it", utf32(utf32Text, true), utf8Text},
        {"UTF-32 big-endian", utf32(utf32Text, false), utf8Text},
        {"a UTF-32 mark alone", utf32(U"", true), ""},
        {"FF FE 00 00 is UTF-32, not UTF-16 that starts with U+0000", utf32(U"A", true), "A"},
        {"FF FE 00 and then no 00 is UTF-16 (U+4100)",
         std::string("\xFF\xFE\0"
                     "A",
                     4),
         "\xE4\x84\x80"},
        {"FF FE 00 at the end is UTF-16 with its unit cut", std::string("\xFF\xFE\0", 3),
         replacement},
        {"the start of a UTF-32 big-endian mark is bytes",
         std::string("\0\0\xFE"
                     "A",
                     4),
         std::string("\0\0\xFE"
                     "A",
                     4)},
        {"NUL first is bytes", std::string("\0\n", 2), std::string("\0\n", 2)},
        // Surrogates are no characters in UTF-32, not even as a pair; U+10FFFF is the last
        // character, and nothing beyond it is one.
        {"UTF-32 surrogates", utf32({0xD83D, 0xDE00, 'A'}, true), replacement + replacement + "A"},
        {"the edges of the surrogates", utf32({0xD7FF, 0xD800, 0xDFFF, 0xE000}, false),
         "\xED\x9F\xBF" + replacement + replacement + "\xEE\x80\x80"},
        {"above U+10FFFF", utf32({0x10FFFF, 0x110000, 0xFFFFFFFF}, true),
         "\xF4\x8F\xBF\xBF" + replacement + replacement},
        {"a last UTF-32 unit cut after 1 byte", utf32(U"A", true) + "B", "A" + replacement},
        {"a last UTF-32 unit cut after 3 bytes", utf32(U"A", false) + std::string("\0\0\0", 3),
         "A" + replacement},
        // Ctrl-Z ends a text of bytes, as Windows' text mode ends a file there.
        {"Ctrl-Z after the last line", "Paris\r\n5\r\n\x1A", "Paris\r\n5\r\n"},
        {"nothing after Ctrl-Z is text", "Paris\n5\n\x1ARome\n7\n\x1A", "Paris\n5\n"},
        {"Ctrl-Z first", "\x1A\n", ""},
        {"Ctrl-Z after a UTF-8 mark",
         "\xEF\xBB\xBF"
         "A\x1A"
         "B",
         "A"},
        {"Ctrl-Z after the start of a mark", "\xEF\xBB\x1A", "\xEF\xBB"},
        {"U+001A in UTF-16 is a character", std::string("\xFF\xFE\x1A\0B\0", 6),
         "\x1A"
         "B"},
        {"a 1A byte in a UTF-16 unit (U+041A) is no Ctrl-Z", std::string("\xFE\xFF\x04\x1A", 4),
         "\xD0\x9A"},
        {"U+001A in UTF-32 is a character", utf32(U"\x1A\n", false), "\x1A\n"},
    };
    // The second run cuts every mark, unit and surrogate pair longer than a byte, so the decoder
    // has to carry unfinished ones from read to read.
    for (const auto& row : cases) {
        // In one read (an empty file in none).
        EXPECT_EQ(textOf(PiecesBuffer::cut(row.file, row.file.size() + 1)), row.text) << row.why;
        // Byte by byte, as the slowest pipe brings it: the same text.
        EXPECT_EQ(textOf(PiecesBuffer::cut(row.file, 1)), row.text)
            << row.why << ", one byte a read";
    }
}

TEST(TextDecoder, AMarkInPiecesIsTheSameMark) {
    // These cuts fall where a decision is still open. After FF FE the encoding is unsettled until
    // the next two bytes are known: 00 00 makes it UTF-32, while 00 41 is the UTF-16 unit U+4100.
    // The cut surrogate pair arrives as 3D, then D8 00, then DE, so both of its units are split
    // between reads.
    const struct {
        const char* why;
        std::vector<std::string> pieces;
        std::string text;
    } cases[] = {
        {"UTF-8 mark 1 + rest", {"\xEF", "\xBB\xBFX\n5\n"}, "X\n5\n"},
        {"UTF-8 mark 2 + rest", {"\xEF\xBB", "\xBFX\n5\n"}, "X\n5\n"},
        {"the start of a mark, then text", {"\xEF\xBB", "X\n"}, "\xEF\xBBX\n"},
        {"UTF-16 mark 1 + rest", {"\xFF", std::string("\xFEX\0\n\0", 5)}, "X\n"},
        {"a surrogate pair cut between reads",
         {"\xFF\xFE\x3D", std::string("\xD8\0", 2), "\xDE"},
         "\xF0\x9F\x98\x80"},
        {"FF FE, then 00 00 in the next read: UTF-32",
         {"\xFF\xFE", std::string("\0\0", 2), std::string("A\0\0\0", 4)},
         "A"},
        {"FF FE 00, then no 00 in the next read: UTF-16",
         {std::string("\xFF\xFE\0", 3), "A"},
         "\xE4\x84\x80"},
        {"a UTF-32 unit cut between reads",
         {utf32(U"", true) + std::string("\0\xF6\x01", 3), std::string("\0", 1)},
         "\xF0\x9F\x98\x80"},
        {"Ctrl-Z in a later read", {"Paris\n", "5\x1A", "Rome\n"}, "Paris\n5"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(textOf(row.pieces), row.text) << row.why;
    }
}

TEST(TextDecoder, TellsWhetherTheWholeInputCameAsUtf8) {
    // The answer is for the input as a whole. C9 92 is a well-formed two-byte sequence (U+0252),
    // but the FC two lines later can't occur in UTF-8, so the entire file counts as not UTF-8.
    // With a UTF-8, UTF-16 or UTF-32 mark the encoding is declared, and the marked rows here
    // expect true even with bad bytes or units after it.
    const struct {
        const char* why;
        std::string file;
        bool utf8;
    } cases[] = {
        {"valid UTF-8 bytes", utf8Text, true},
        {"ASCII", "Paris\n250.5\n", true},
        {"an empty input", "", true},
        {"one ANSI byte on the last line", "Paris\n1\nS\xE3o Paulo\n2\n", false},
        // cp1252's "ANDRÉ’S" is valid UTF-8 on its own line, but not the file as a whole.
        {"ANSI that a line alone would take for UTF-8", "ANDR\xC9\x92S\n1\nZ\xFCrich\n2\n", false},
        {"a character cut by the end", "Z\xC3", false},
        {"an invalid byte after a Ctrl-Z is never read", "Paris\n\x1A\xFF", true},
        {"a UTF-8 mark: shown as UTF-8 whatever follows", "\xEF\xBB\xBFS\xE3o", true},
        {"UTF-16 with bad units", std::string("\xFF\xFE\x3D\xD8", 4), true},
    };
    for (const auto& row : cases) {
        // The first size is larger than the input, so it comes in one piece, and it is still 1 for
        // an empty input. The second splits C9 from 92, so a sequence begun in one read has to be
        // completed, not rejected, in the next.
        for (const std::size_t piece : {row.file.size() + 1, std::size_t{1}}) {
            PiecesBuffer file(PiecesBuffer::cut(row.file, piece));
            TextDecoder text(file);
            // Draining comes before the question, because an invalid byte may stand on the last
            // line. The braces in the second argument matter: with parentheses there, the whole
            // statement would declare a function.
            const std::string decoded(std::istreambuf_iterator<char>(&text),
                                      std::istreambuf_iterator<char>{});
            EXPECT_EQ(text.isUtf8(), row.utf8) << row.why << ", in pieces of " << piece;
        }
    }
}

TEST(TextDecoder, NothingAfterCtrlZIsRead) {
    // The read after Ctrl-Z would fail: it is never made, so the text ends as a file does.
    PiecesBuffer file({"Paris\n5\n\x1A", "Rome\n"}, true);
    TextDecoder text(file);
    std::istream in(&text);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(lines, (std::vector<std::string>{"Paris", "5"}));
    // The loop above ends on a failed read too, so the lines alone would not show that the text
    // ended normally.
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.bad());
}

TEST(TextDecoder, WhatCameBeforeAReadErrorIsPassedOnFirst) {
    // The first piece holds two whole lines and the second an unfinished one, so the failing read
    // comes while the third line is being looked for.
    PiecesBuffer file({"Paris\n250.5\n", "Ro"}, true);
    TextDecoder text(file);
    std::istream in(&text);
    std::string line;
    // ASSERT stops the test here, since the checks below rely on the stream having moved past this
    // line.
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "Paris");
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "250.5");
    std::getline(in, line);
    // An istream sets badbit when its buffer throws, whereas a plain end sets only eofbit and
    // failbit, so bad() shows that the decoder didn't turn the error into an end of text.
    EXPECT_TRUE(in.bad()) << "the error comes after the bytes before it";
}

} // namespace
