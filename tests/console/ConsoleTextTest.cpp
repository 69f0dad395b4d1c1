/*
 * Checks how ConsoleText splits written bytes into runs, each marked UTF-8 or ANSI. The table
 * tests pass their writes through shown(), which feeds them one at a time and collects the runs as
 * prefixed strings. The first covers lines that arrive whole, the second characters cut between
 * writes, and the last what is still held when the writes stop.
 */
#include "ConsoleText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A run as text for comparing: "u:" or "a:" for UTF-8 or ANSI, then its bytes.
std::vector<std::string> shown(ConsoleText& text, const std::vector<std::string>& writes) {
    std::vector<std::string> runs;
    for (const std::string& write : writes) {
        text.feed(write);
        TextRun run;
        // Drained before the next feed(), so the list also pins down what each write releases:
        // "Z\xc3" must give "u:Z" before the rest of the character arrives.
        while (text.nextRun(run)) {
            runs.push_back((run.encoding == TextEncoding::utf8 ? "u:" : "a:") +
                           std::string(run.bytes));
        }
    }
    // Bytes still held back are not in the list; only releaseHeld() brings those out.
    return runs;
}

struct TextCase {
    const char* why;
    std::vector<std::string> writes;
    std::vector<std::string> runs;
};

TEST(ConsoleText, ShowsEachLineAsUtf8WhenValidAndAsAnsiOtherwise) {
    // One bad sequence turns its whole line ANSI, up to and including the line end. Well-formed
    // continuation bytes are not enough: \xe0\x80\xaf would decode to U+002F, which has a one-byte
    // form, and \xf4\x90\x80\x80 to U+110000. A literal is split before "A" because a hex escape
    // takes every hex digit after it.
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
        {"a character cut by its line end", {"\xc3\n"}, {"a:\xc3\n"}},
        {"a three-byte character cut by a letter",
         {"\xe2\x82"
          "A\n"},
         {"a:\xe2\x82"
          "A\n"}},
    };
    for (const TextCase& row : cases) {
        ConsoleText text;
        EXPECT_EQ(shown(text, row.writes), row.runs) << row.why;
    }
}

TEST(ConsoleText, HoldsBackACharacterCutAtTheEndOfAWrite) {
    // A completed character comes out as a run of its own, apart from the text after it. Text
    // already released keeps its encoding even if the line then turns ANSI.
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
        // A new object for each row, as the prompt case ends without a line end and would leave
        // its line open for the next.
        ConsoleText text;
        EXPECT_EQ(shown(text, row.writes), row.runs) << row.why;
    }
}

TEST(ConsoleText, ReleasesWhatItHoldsWhenNoMoreComes) {
    ConsoleText text;
    EXPECT_EQ(shown(text, {"Z\xc3"}), std::vector<std::string>{"u:Z"});
    TextRun run;
    // Asserted, since the checks below read the run that this call fills.
    ASSERT_TRUE(text.releaseHeld(run));
    EXPECT_EQ(std::string(run.bytes), "\xc3");
    EXPECT_EQ(run.encoding, TextEncoding::ansi);
    // The held byte is handed out once; a second call finds nothing.
    EXPECT_FALSE(text.releaseHeld(run));
}

} // namespace
