/*
 * Checks how written bytes are split into runs that are each UTF-8 or ANSI, for a console that
 * must be told which. Each write is fed and its runs are drained before the next one, while the
 * object carries over two things: the encoding the current line has settled on, and the bytes of a
 * character cut at the end of a write. Further tests fix one encoding for all lines, find where a
 * long run may be cut without splitting a character, and fetch held bytes when no more input
 * comes.
 */
#include "WindowsConsoleText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A run as text for comparing: "u:" or "a:" for UTF-8 or ANSI, then its bytes.
std::vector<std::string> shown(WindowsConsoleText& text, const std::vector<std::string>& writes) {
    std::vector<std::string> runs;
    for (const std::string& write : writes) {
        // The runs are drained before the next feed, so the list shows what each write gave by
        // itself. Bytes still held after the last write are absent from it, since releaseHeld is
        // not called here.
        text.feed(write);
        TextRun run;
        while (text.nextRun(run)) {
            runs.push_back((run.encoding == TextEncoding::utf8 ? "u:" : "a:") +
                           std::string(run.bytes));
        }
    }
    return runs;
}

struct TextCase {
    const char* why;
    std::vector<std::string> writes;
    std::vector<std::string> runs;
};

// One invalid byte decides for its whole line, also for what stands before it in the same write:
// Krak in front of F3 comes out as ANSI in the same run. The next line starts afresh.
TEST(WindowsConsoleText, ShowsEachLineAsUtf8WhenValidAndAsAnsiOtherwise) {
    const TextCase cases[] = {
        {"plain ASCII", {"Rome 100\n"}, {"u:Rome 100\n"}},
        {"two- three- and four-byte characters",
         {"Z\xc3\xbcrich \xe2\x82\xac \xf0\x9f\x9a\x86\n"},
         {"u:Z\xc3\xbcrich \xe2\x82\xac \xf0\x9f\x9a\x86\n"}},
        {"each line decides for itself",
         {"S\xe3o Paulo\nS\xc3\xa3o Paulo\n"},
         {"a:S\xe3o Paulo\n", "u:S\xc3\xa3o Paulo\n"}},
        {"a stray continuation byte", {"a\x80z\n"}, {"a:a\x80z\n"}},
        {"a lead byte without its continuation", {"Krak\xf3w\n"}, {"a:Krak\xf3w\n"}},
        {"an overlong two-byte form", {"\xc0\xaf\n"}, {"a:\xc0\xaf\n"}},
        {"an overlong three-byte form", {"\xe0\x80\xaf\n"}, {"a:\xe0\x80\xaf\n"}},
        {"an overlong four-byte form", {"\xf0\x80\x80\xaf\n"}, {"a:\xf0\x80\x80\xaf\n"}},
        {"a surrogate", {"\xed\xa0\x80\n"}, {"a:\xed\xa0\x80\n"}},
        {"beyond U+10FFFF", {"\xf4\x90\x80\x80\n"}, {"a:\xf4\x90\x80\x80\n"}},
        {"bytes that begin nothing", {"\xf5\xff\n"}, {"a:\xf5\xff\n"}},
        {"F5 begins nothing, whatever follows", {"\xf5\x80\x80\x80\n"}, {"a:\xf5\x80\x80\x80\n"}},
        {"FF begins nothing, whatever follows", {"\xff\x80\x80\x80\n"}, {"a:\xff\x80\x80\x80\n"}},
        {"the largest character", {"\xf4\x8f\xbf\xbf\n"}, {"u:\xf4\x8f\xbf\xbf\n"}},
        {"BF, the highest second byte", {"\xc2\xbf\n"}, {"u:\xc2\xbf\n"}},
        {"a character cut by its line end", {"\xc3\n"}, {"a:\xc3\n"}},
        {"a three-byte character cut by a letter",
         {"\xe2\x82"
          "A\n"},
         {"a:\xe2\x82"
          "A\n"}},
    };
    for (const TextCase& row : cases) {
        // A new object for each row, so that neither held bytes nor a line's encoding pass from
        // one row to the next.
        WindowsConsoleText text;
        EXPECT_EQ(shown(text, row.writes), row.runs) << row.why;
    }
}

// With Z C3 and then BC rich, the first write gives Z and holds C3; the second gives C3 BC as a
// run of its own, then the rest. If r follows instead, C3 comes out as ANSI and the line stays so
// up to its LF, though Z has already gone out as UTF-8.
TEST(WindowsConsoleText, HoldsBackACharacterCutAtTheEndOfAWrite) {
    const TextCase cases[] = {
        {"cut after its first byte", {"Z\xc3", "\xbcrich\n"}, {"u:Z", "u:\xc3\xbc", "u:rich\n"}},
        {"cut twice", {"\xf0\x9f", "\x9a", "\x86!\n"}, {"u:\xf0\x9f\x9a\x86", "u:!\n"}},
        {"an empty write between the parts", {"\xc3", "", "\xbc\n"}, {"u:\xc3\xbc", "u:\n"}},
        {"a prompt cut inside a character",
         {"Name \xe2\x82", "\xac: "},
         {"u:Name ", "u:\xe2\x82\xac", "u:: "}},
        {"the rest never comes: the line turns ANSI",
         {"Z\xc3", "rich\n"},
         {"u:Z", "a:\xc3", "a:rich\n"}},
        {"after an invalid byte the line stays ANSI in later writes",
         {"Z\xfc", "rich\n", "ok\n"},
         {"a:Z\xfc", "a:rich\n", "u:ok\n"}},
    };
    for (const TextCase& row : cases) {
        WindowsConsoleText text;
        EXPECT_EQ(shown(text, row.writes), row.runs) << row.why;
    }
}

// Shift-JIS, the ANSI code page of Japanese Windows (932): these bytes lead two-byte
// characters, whose second byte may itself lie in this range.
bool shiftJisLeadByte(unsigned char byte) {
    // The gap from A0 to DF holds no lead bytes, so those bytes stand alone. The parameter must be
    // unsigned: as a signed char, 0x93 would be negative and match neither range.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// "東京大阪" in Shift-JIS.
const std::string tokyoOsaka = "\x93\x8c\x8b\x9e\x91\xe5\x8d\xe3";

// Bytes pair up from the left. Of three 93 in one write, the first two make a character and the
// third is held until the next write brings its second byte. In the row with F0 9F 98, the bytes
// are held as the start of a UTF-8 character; 40 rules that out, so F0 9F becomes one Shift-JIS
// character and 98 pairs with 40.
TEST(WindowsConsoleText, HoldsBackATwoByteAnsiCharacterCutAtTheEndOfAWrite) {
    const TextCase cases[] = {
        {"cut after its lead byte",
         {"X\x93", "\x8c\x8b\x9e\n"},
         {"a:X", "a:\x93\x8c", "a:\x8b\x9e\n"}},
        {"whole characters at the end of a write hold nothing",
         {"X\x93\x8c", "\n"},
         {"a:X\x93\x8c", "a:\n"}},
        {"a write of the lead byte alone", {"\x93", "\x8c\n"}, {"a:\x93\x8c", "a:\n"}},
        {"a second byte in the lead range ends its character",
         {"\x93\x93\x93", "\x93\n"},
         {"a:\x93\x93", "a:\x93\x93", "a:\n"}},
        {"a line end after a lead byte ends the line",
         {"\x93", "\nok\n"},
         {"a:\x93", "a:\n", "u:ok\n"}},
        // Lead bytes of Shift-JIS that also begin UTF-8, on a line valid as UTF-8 up to the
        // cut: held as UTF-8, then found to be none, and paired as Shift-JIS all the same.
        {"a lead byte that begins UTF-8 too", {"X\xe0", "\x40Y\n"}, {"u:X", "a:\xe0\x40", "a:Y\n"}},
        {"the same, its second byte a UTF-8 continuation",
         {"X\xe3", "\x81\x41\n"},
         {"u:X", "a:\xe3\x81", "a:A\n"}},
        {"three held bytes: a character, then a lead byte",
         {"X\xf0\x9f\x98", "\x40\n"},
         {"u:X", "a:\xf0\x9f", "a:\x98\x40", "a:\n"}},
        // A name from a file in another code page: 93 leads a character in Shift-JIS, and
        // the comma after it cannot end one.
        {"a byte that cannot end the character stays pending",
         {"A\x93", ", Cost\n"},
         {"a:A", "a:\x93", "a:, Cost\n"}},
    };
    for (const TextCase& row : cases) {
        WindowsConsoleText text(shiftJisLeadByte);
        EXPECT_EQ(shown(text, row.writes), row.runs) << row.why;
    }
    // Without a predicate no byte counts as a lead byte, so 93 goes out with X at once. The second
    // write is still ANSI because its line began with an invalid byte.
    WindowsConsoleText singleBytes;
    EXPECT_EQ(shown(singleBytes, {"X\x93", "\x8c\n"}),
              (std::vector<std::string>{"a:X\x93", "a:\x8c\n"}))
        << "in a code page of single bytes nothing is held";
}

// The fixed encoding outlasts line ends: ok, plain ASCII on a line of its own, still comes out as
// ANSI. Under fixed UTF-8 an invalid byte does not change the encoding but ends its run, so S E3
// and the rest of the line are two runs.
TEST(WindowsConsoleText, ShowsEveryByteInOneEncodingWhenToldTo) {
    const struct {
        const char* why;
        TextEncoding encoding;
        std::vector<std::string> writes;
        std::vector<std::string> runs;
    } cases[] = {
        // An ANSI file whose names happen to be valid UTF-8 (cp1252's É’ is C9 92; cp932's
        // half-width katakana are single bytes A1 to DF).
        {"ANSI: valid UTF-8 too",
         TextEncoding::ansi,
         {"ANDR\xc9\x92S INN\n", "ok\n"},
         {"a:ANDR\xc9\x92S INN\n", "a:ok\n"}},
        {"ANSI: a cut two-byte character is still held",
         TextEncoding::ansi,
         {"X\x93", "\x8c\n", "\xcb\xb6\n"},
         {"a:X", "a:\x93\x8c", "a:\n", "a:\xcb\xb6\n"}},
        {"UTF-8: a byte that begins nothing stays UTF-8",
         TextEncoding::utf8,
         {"S\xe3o Paulo\n"},
         {"u:S\xe3", "u:o Paulo\n"}},
        {"UTF-8: a cut character is still held",
         TextEncoding::utf8,
         {"Z\xc3", "\xbcrich\n"},
         {"u:Z", "u:\xc3\xbc", "u:rich\n"}},
        {"UTF-8: a held start that is no character",
         TextEncoding::utf8,
         {"Z\xc3", "rich\n"},
         {"u:Z", "u:\xc3", "u:rich\n"}},
    };
    for (const auto& row : cases) {
        WindowsConsoleText text(shiftJisLeadByte);
        // Set before the first write, so that no line has yet chosen an encoding for itself.
        text.showAllAs(row.encoding);
        EXPECT_EQ(shown(text, row.writes), row.runs) << row.why;
    }
}

TEST(WindowsConsoleText, CutsPiecesBetweenCharacters) {
    // Both lengths put a character across or right up to the limit of 1024. After 1023 X, a
    // two-byte character would end at 1025, so the piece stops at 1023; after 1022 X it ends at
    // 1024 and fits.
    const std::string x1022(1022, 'X');
    const std::string x1023(1023, 'X');
    const struct {
        const char* why;
        std::string bytes;
        TextEncoding encoding;
        // nullptr stands for a code page of single bytes, and is also given in the UTF-8 rows.
        LeadBytePredicate leadByte;
        // The length in bytes of the first piece alone. In the row of X and 1024 times 93, pairs
        // end at odd lengths, so the last end within the limit is 1023; the bytes around the limit
        // all look alike, and only counting from the start tells leads from second bytes.
        std::size_t piece;
    } cases[] = {
        {"a run that fits is one piece", "Z\xc3\xbcrich", TextEncoding::utf8, nullptr, 7},
        {"UTF-8: before a character the limit would cut", x1023 + "\xc3\xbc", TextEncoding::utf8,
         nullptr, 1023},
        {"UTF-8: a four-byte character", x1022 + "\xf0\x9f\x98\x80", TextEncoding::utf8, nullptr,
         1022},
        // U+30BF, E3 82 BF: BF, the highest byte that follows a character's first, at the limit.
        {"UTF-8: a character whose last byte, BF, the limit would cut", x1022 + "\xe3\x82\xbf",
         TextEncoding::utf8, nullptr, 1022},
        {"UTF-8: a character that ends at the limit", x1022 + "\xc3\xbcX", TextEncoding::utf8,
         nullptr, 1024},
        {"single-byte ANSI: at the limit", x1023 + "\x93\x8c", TextEncoding::ansi, nullptr, 1024},
        {"Shift-JIS: before a character the limit would cut", x1023 + tokyoOsaka,
         TextEncoding::ansi, shiftJisLeadByte, 1023},
        {"Shift-JIS: a character that ends at the limit", x1022 + tokyoOsaka, TextEncoding::ansi,
         shiftJisLeadByte, 1024},
        {"Shift-JIS: second bytes in the lead range are counted from the start",
         "X" + std::string(1024, '\x93'), TextEncoding::ansi, shiftJisLeadByte, 1023},
        // A cp1252 name on Japanese Windows: E9 leads a character in Shift-JIS.
        {"Shift-JIS: a lead byte before a comma ends its piece", "Caf\xe9, Cost: $5\r\n",
         TextEncoding::ansi, shiftJisLeadByte, 4},
        {"Shift-JIS: a lead byte before a line end ends its piece", "\x93\x8c\x93\n",
         TextEncoding::ansi, shiftJisLeadByte, 3},
        {"Shift-JIS: a lead byte that ends the run", "X\x93", TextEncoding::ansi, shiftJisLeadByte,
         2},
        {"Shift-JIS: a run that fits is one piece", "X" + tokyoOsaka + "\n", TextEncoding::ansi,
         shiftJisLeadByte, 10},
    };
    for (const auto& row : cases) {
        // Nothing is fed first: the result is expected from the run passed in, the limit and the
        // predicate.
        const WindowsConsoleText text(row.leadByte);
        EXPECT_EQ(text.pieceLength({row.bytes, row.encoding}, 1024), row.piece) << row.why;
    }
}

TEST(WindowsConsoleText, ReleasesWhatItHoldsWhenNoMoreComes) {
    WindowsConsoleText text;
    EXPECT_EQ(shown(text, {"Z\xc3"}), std::vector<std::string>{"u:Z"});
    TextRun run;
    // An ASSERT, because the checks below read the run that this call fills.
    ASSERT_TRUE(text.releaseHeld(run));
    EXPECT_EQ(std::string(run.bytes), "\xc3");
    // A lone C3 is not valid UTF-8, so it is released as ANSI although the Z before it went out as
    // UTF-8.
    EXPECT_EQ(run.encoding, TextEncoding::ansi);
    // The first release emptied what was held, so the same byte cannot be shown twice.
    EXPECT_FALSE(text.releaseHeld(run));
}

} // namespace
