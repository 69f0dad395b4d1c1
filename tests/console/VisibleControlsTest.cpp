/*
 * Checks how control characters are turned into printable ASCII forms, from a single control at
 * the start of a text up to a stream of writes. visibleControlAt and appendVisible read bytes as
 * UTF-8, while visibleFormOf and copyVisible take characters already decoded, so 9B is "<9B>" as a
 * lone byte but "<U+009B>" as a character. VisibleText does appendVisible's work on text that
 * comes in pieces: take shortens the view it is given and may hold back a character's unfinished
 * start, so it is called until the view is empty, and release ends the stream. appendVisible's
 * result for the whole text is the measure for VisibleText's pieces.
 */
#include "VisibleControls.h"
#include "VisibleText.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

struct ControlCase {
    const char* why;
    std::string text;
    std::string form; // empty: no control at the start
    // Bytes of the text that the control takes: 1 for a lone byte, 2 for C1 in UTF-8, 0 where the
    // form is empty.
    std::size_t length;
};

TEST(VisibleControls, FindsTheControlAtTheStartOfATextAndItsForm) {
    // A hex escape takes in every hex digit after it, so "\x9b" and "2J" stand as separate
    // literals: joined, the 2 would belong to the escape. The s suffix on the NUL row keeps the
    // NUL, where a plain literal would give an empty string.
    const ControlCase cases[] = {
        {"NUL, the first C0 control", "\0x"s, "^@", 1},
        {"BEL rings the terminal's bell", "\a", "^G", 1},
        {"BS moves the cursor back over what was shown", "\b", "^H", 1},
        {"a lone CR would send the cursor to the row's start", "\rx", "^M", 1},
        {"a CR before LF belongs to the name too: a line end's CR is gone on reading", "\r\n", "^M",
         1},
        {"VT moves the cursor down", "\v", "^K", 1},
        {"FF", "\f", "^L", 1},
        {"Ctrl-Z", "\x1a", "^Z", 1},
        {"ESC begins the sequences that set the title and clear the screen", "\x1b]0;t\a", "^[", 1},
        {"FS", "\x1c", "^\\", 1},
        {"GS", "\x1d", "^]", 1},
        {"RS", "\x1e", "^^", 1},
        {"US, the last C0 control", "\x1f", "^_", 1},
        {"DEL", "\x7f", "^?", 1},
        {"the first C1 control in UTF-8", "\xc2\x80", "<U+0080>", 2},
        {"NEL in UTF-8", "\xc2\x85", "<U+0085>", 2},
        {"CSI in UTF-8, the C1 form of ESC [",
         "\xc2\x9b"
         "2J",
         "<U+009B>", 2},
        {"OSC in UTF-8", "\xc2\x9d", "<U+009D>", 2},
        {"the last C1 control in UTF-8", "\xc2\x9f", "<U+009F>", 2},
        {"Tab only moves the cursor to a stop", "\tx", "", 0},
        {"LF is the programs' own line end", "\n", "", 0},
        {"a blank", " ", "", 0},
        {"a letter", "A", "", 0},
        {"a tilde, just below DEL", "~", "", 0},
        {"the empty text", "", "", 0},
        {"C2 A0 is a character (no-break space)", "\xc2\xa0", "", 0},
        {"C2 7F: no C1 control, its C2 no control either", "\xc2\x7f", "", 0},
        {"C2 alone, its second byte not given", "\xc2", "", 0},
        {"a byte 80 to 9F that begins no character: CSI to a terminal that takes 8-bit controls",
         "\x9b"
         "2J",
         "<9B>", 1},
        {"the first such byte", "\x80", "<80>", 1},
        {"the last such byte", "\x9f", "<9F>", 1},
        {"a byte A0 alone is a Latin-1 character, no control", "\xa0", "", 0},
        {"E2 80 9C is a character (a quotation mark): its 80 and 9C are no bytes alone",
         "\xe2\x80\x9c", "", 0},
        {"C3 9B is a character (Û), not C1", "\xc3\x9b", "", 0},
        {"the control only at the start counts", "a\x1b", "", 0},
    };
    for (const ControlCase& row : cases) {
        const VisibleControl control = visibleControlAt(row.text);
        EXPECT_EQ(std::string(control.form), row.form) << row.why;
        EXPECT_EQ(control.length, row.length) << row.why;
    }
}

TEST(VisibleControls, EveryFormIsPrintableAsciiAndEveryControlHasOne) {
    // An int counts here because a char could not reach 0x100 to end the loop.
    for (int byte = 0; byte < 0x100; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        const VisibleControl control = visibleControlAt(text);
        // The rule for one byte alone: C0 without Tab and LF, DEL, and 80 to 9F, which begin no
        // character. C2 to F4 begin characters but are no controls themselves, so their form must
        // stay empty even with nothing after them.
        const bool isControl = (byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F ||
                               (byte >= 0x80 && byte <= 0x9F);
        EXPECT_EQ(!control.form.empty(), isControl) << "byte " << byte;
        for (const char shown : control.form) {
            // Where char is signed, a byte from 80 up is negative and fails the first comparison;
            // where it is unsigned, it fails the second.
            EXPECT_TRUE(shown >= 0x20 && shown < 0x7F) << "byte " << byte;
        }
    }
    // After C2, the second byte equals the code point: C2 gives 0x80 and 9B adds its low six bits,
    // 0x1B, which makes U+009B. The form "<U+009B>" has eight characters, against four for the
    // lone byte's "<9B>".
    for (int second = 0x80; second <= 0x9F; ++second) {
        const std::string text = "\xc2"s + static_cast<char>(second);
        const VisibleControl control = visibleControlAt(text);
        EXPECT_EQ(control.length, 2U) << "C2 " << second;
        EXPECT_EQ(control.form.size(), 8U) << "C2 " << second;
    }
    // Code points now, not bytes: the same numbers 80 to 9F must give the long form.
    for (char32_t codePoint = 0; codePoint < 0x100; ++codePoint) {
        const bool isControl = (codePoint < 0x20 && codePoint != '\t' && codePoint != '\n') ||
                               (codePoint >= 0x7F && codePoint <= 0x9F);
        const std::string_view form = visibleFormOf(codePoint);
        EXPECT_EQ(!form.empty(), isControl) << "U+" << static_cast<unsigned>(codePoint);
        // Below 0x80 a code point and its UTF-8 byte are the same, so both functions must agree on
        // one byte. From 0x80 to 0x9F the match is the pair with C2, since the byte alone has
        // another form. From 0xA0 on the form is empty, and the check above covers that.
        if (codePoint < 0x80) {
            EXPECT_EQ(form, visibleControlAt(std::string(1, static_cast<char>(codePoint))).form)
                << "U+" << static_cast<unsigned>(codePoint);
        } else if (codePoint < 0xA0) {
            const std::string utf8 = "\xc2"s + static_cast<char>(codePoint);
            EXPECT_EQ(form, visibleControlAt(utf8).form)
                << "U+" << static_cast<unsigned>(codePoint);
        }
    }
    // A character is judged by its code point and not by the code page byte it came from.
    EXPECT_TRUE(visibleFormOf(0x203A).empty()) << "cp1252's 9B";
}

struct AppendCase {
    const char* why;
    std::string text;
    std::string shown;
};

// Bytes that are no controls must pass unchanged, even where they are no valid UTF-8. In
// "\xed\xa0\x80" only the 80 lies in 80 to 9F, so ED and A0 stay and the result is "\xed\xa0<80>".
TEST(VisibleControls, AppendsATextWithEveryControlVisible) {
    const AppendCase cases[] = {
        {"a name without controls stays as it is", "Z\xc3\xbcrich \xe2\x82\xac 27",
         "Z\xc3\xbcrich \xe2\x82\xac 27"},
        {"the title and clear-screen sequences", "\x1b]0;title\a\x1b[2J", "^[]0;title^G^[[2J"},
        {"BEL, BS, a lone CR, DEL",
         "a\ab\bc\rd\x7f"
         "e",
         "a^Gb^Hc^Md^?e"},
        {"Tab kept", "a\tb", "a\tb"},
        {"LF kept", "a\nb", "a\nb"},
        {"C1 in UTF-8",
         "x\xc2\x9b"
         "2Jy",
         "x<U+009B>2Jy"},
        {"a C2 that begins a character stays", "\xc2\xa0\xc2", "\xc2\xa0\xc2"},
        {"bytes A0 to FF that are no UTF-8 stay", "caf\xe9 \xff\xa0", "caf\xe9 \xff\xa0"},
        {"a byte 80 to 9F that is no UTF-8 is named: 9B is CSI to an 8-bit terminal",
         "x\x9b"
         "2Jy",
         "x<9B>2Jy"},
        {"OSC and ST as bytes would set the window's title",
         "\x9d"
         "0;TITLE\x9c",
         "<9D>0;TITLE<9C>"},
        {"cp1252's quotation marks and ellipsis, in a file read as bytes", "\x93x\x94\x85",
         "<93>x<94><85>"},
        {"a character's own bytes 80 to 9F stay: quotation mark, euro, emoji",
         "\xe2\x80\x9c \xe2\x82\xac \xf0\x9f\x98\x80",
         "\xe2\x80\x9c \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"an overlong form is no character: its bytes are alone", "\xe0\x80\x80", "\xe0<80><80>"},
        {"a surrogate is no character", "\xed\xa0\x80", "\xed\xa0<80>"},
        {"a character cut by another byte", "\xe2\x80x", "\xe2<80>x"},
        {"a character cut by the text's end", "x\xe2\x80", "x\xe2<80>"},
        {"a C2 before a lone byte begins no C1 control with the one after it", "\xc2\xc2\x85",
         "\xc2<U+0085>"},
        {"NUL inside a name", "a\0b"s, "a^@b"},
        {"controls at both ends",
         "\x1b"
         "a\x7f",
         "^[a^?"},
        {"the empty text", "", ""},
    };
    for (const AppendCase& row : cases) {
        // The text already there shows that appendVisible adds to the string and does not replace
        // it.
        std::string out = "before:";
        appendVisible(out, row.text);
        EXPECT_EQ(out, "before:" + row.shown) << row.why;
    }
}

// Wide characters as a code page conversion gives them. No UTF-8 is looked for: L"\xc2" followed
// by another character stays a character of its own.
struct CopyCase {
    const char* why;
    std::wstring text;
    std::wstring shown;
};

TEST(VisibleControls, CopiesCharactersWithEveryControlVisible) {
    const CopyCase cases[] = {
        {"C0, DEL and C1 from UTF-8", L"\x1b[2J\x7f\x85", L"^[[2J^?<U+0085>"},
        {"cp1252's 81, 8D, 8F, 90 and 9D are C1 in its table", L"a\x81\x8d\x8f\x90\x9d",
         L"a<U+0081><U+008D><U+008F><U+0090><U+009D>"},
        {"cp932's 80 is U+0080", L"\x80x", L"<U+0080>x"},
        {"cp1252's C2 85 is \"\xc2\u2026\", two characters and no control", L"\xc2\u2026",
         L"\xc2\u2026"},
        {"cp1252's 9B is a character", L"\u203a", L"\u203a"},
        {"a cp932 character whose lead byte is 81", L"\u3000", L"\u3000"},
        {"U+00A0, just past C1", L"\xa0", L"\xa0"},
        {"the most it can grow: eight times", L"\x80\x9f", L"<U+0080><U+009F>"},
        {"Tab and LF kept", L"\t\n", L"\t\n"},
        {"the empty text", L"", L""},
    };
    for (const CopyCase& row : cases) {
        // Room for the greatest growth and one mark more, so that out[written] exists even when
        // the copy fills its whole limit or the text is empty. The row L"\x80\x9f" grows from 2 to
        // 16, so visibleGrowth must be at least 8.
        std::vector<wchar_t> out(row.text.size() * visibleGrowth + 1, L'#');
        const std::size_t written = copyVisible(row.text.data(), row.text.size(), out.data());
        EXPECT_TRUE(std::wstring(out.data(), written) == row.shown) << row.why;
        EXPECT_LE(written, row.text.size() * visibleGrowth) << row.why;
        // The mark just after the copy must be untouched, which also means that copyVisible adds
        // no closing NUL: its callers have to go by the count.
        EXPECT_EQ(out[written], L'#') << row.why << ": written beyond what it says";
    }
}

// All that `visible` gives for `pieces`, written in turn, and what it releases at the end.
std::string shownInPieces(VisibleText& visible, const std::vector<std::string>& pieces) {
    std::string shown;
    for (const std::string& piece : pieces) {
        std::string_view rest = piece;
        // The body runs once even for an empty piece, so that an empty write reaches take as well
        // and is shown not to disturb a held C2.
        do {
            const std::string_view part = visible.take(rest);
            // An empty part is right only when the whole piece was used up, as when a lone C2 is
            // held back for the next write. Otherwise take has made no progress.
            EXPECT_TRUE(!part.empty() || rest.empty()) << "nothing taken of " << piece.size();
            shown += part;
        } while (!rest.empty());
    }
    // Without this the start of a character at the very end would be lost: for "a\xc2" the C2
    // comes out only here.
    shown += visible.release();
    return shown;
}

struct PiecesCase {
    const char* why;
    std::vector<std::string> pieces;
    std::string shown;
};

TEST(VisibleText, ShowsControlsCutBetweenWrites) {
    const PiecesCase cases[] = {
        {"a C1 control cut after its C2",
         {"a\xc2", "\x9b"
                   "b"},
         "a<U+009B>b"},
        {"a C2 that the next write makes a character", {"a\xc2", "\xa0"}, "a\xc2\xa0"},
        {"a C2 that the next write shows begins nothing", {"a\xc2", "z"}, "a\xc2z"},
        {"a C2 at the very end: released as it is", {"a\xc2"}, "a\xc2"},
        {"two C2 in a row, each cut", {"\xc2", "\xc2", "\x85"}, "\xc2<U+0085>"},
        {"an empty write between the halves", {"\xc2", "", "\x9f"}, "<U+009F>"},
        {"a C2 alone, a write of its own", {"x", "\xc2", "\x80", "y"}, "x<U+0080>y"},
        {"ESC and its sequence in two writes", {"\x1b", "[2J"}, "^[[2J"},
        {"a plain text in pieces", {"Par", "is\n"}, "Paris\n"},
        {"a character cut after its first byte keeps its 80 and 9C",
         {"\xe2", "\x80\x9c"},
         "\xe2\x80\x9c"},
        {"a character cut before its last byte", {"\xe2\x80", "\x9c"}, "\xe2\x80\x9c"},
        {"a four-byte character in three writes",
         {"\xf0", "\x9f\x98", "\x80!"},
         "\xf0\x9f\x98\x80!"},
        {"a start that the next write shows is no character", {"\xe2\x80", "x"}, "\xe2<80>x"},
        {"a start that the next write shows is no character, by a lone byte",
         {"\xe0", "\x9b"},
         "\xe0<9B>"},
        {"a start at the very end: released as bytes alone", {"a\xe2\x9b"}, "a\xe2<9B>"},
        {"a byte 80 to 9F alone, a write of its own", {"x", "\x9b", "2J"}, "x<9B>2J"},
    };
    for (const PiecesCase& row : cases) {
        // A new object for each row, because bytes held back from one row would join the next
        // row's first piece.
        VisibleText visible;
        EXPECT_EQ(shownInPieces(visible, row.pieces), row.shown) << row.why;
    }
}

TEST(VisibleText, GivesWhatAppendVisibleGivesWhereverTheTextIsCut) {
    // The text mixes whole characters, both kinds of C1, broken starts and, at its end, a C2 that
    // stays unfinished, so that release is needed for the last byte.
    const std::string text = "\x1b]0;title\a\x1b[2J \xc2\x9b"
                             "2J\xc2\xa0\r\b\x7f\tZ\xc3\xbc\xc2\x85\x9b"
                             "2J\xe2\x80\x9c\xf0\x9f\x98\x80\xe0\x80\x80\xe2\x80x\x85\xf0\x9f\xc2";
    std::string whole;
    appendVisible(whole, text);
    // Two cuts make three writes, enough to spread a four-byte character over all of them. Equal
    // or outermost cuts give empty pieces too. The 50 bytes make 1326 pairs.
    for (std::size_t first = 0; first <= text.size(); ++first) {
        for (std::size_t second = first; second <= text.size(); ++second) {
            VisibleText visible;
            const std::vector<std::string> pieces = {
                text.substr(0, first), text.substr(first, second - first), text.substr(second)};
            EXPECT_EQ(shownInPieces(visible, pieces), whole)
                << "cut at " << first << " and " << second;
        }
    }
}

TEST(VisibleText, FillsBufferAfterBufferWithAVisibleTextLongerThanOne) {
    // Each ESC becomes two bytes and each C1 control eight: far more than one buffer.
    std::string text;
    std::string expected;
    // 3000 rounds make 12000 bytes of text and, at 2 + 8 + 1 bytes a round, 33000 bytes shown.
    // Should the buffer ever hold that much, the count here must rise.
    for (int i = 0; i < 3000; ++i) {
        text += "\x1b\xc2\x9bx";
        expected += "^[<U+009B>x";
    }
    VisibleText visible;
    std::string_view rest = text;
    std::string shown;
    std::size_t parts = 0;
    do {
        const std::string_view part = visible.take(rest);
        // Stops the test at once, since a take that gives nothing and leaves rest as it was would
        // repeat for ever. The text is one write that ends with a plain x, so no call has a reason
        // to give an empty part.
        ASSERT_FALSE(part.empty());
        shown += part;
        ++parts;
    } while (!rest.empty());
    // The parts must join without loss or repeat wherever a buffer ends, even next to or inside an
    // eight-byte form.
    EXPECT_EQ(shown, expected);
    EXPECT_GT(parts, 1U) << "all in one buffer: the test's text is too short";
    // The last x completes the text, so nothing may be left held back.
    EXPECT_TRUE(visible.release().empty());
}

} // namespace
