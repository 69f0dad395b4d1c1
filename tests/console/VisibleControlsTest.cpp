/*
 * Checks how control characters become printable forms such as ^[ or <U+009B>, first singly and
 * then in whole texts. The early tests settle what counts as a control and what its form is; the
 * next ones expect the same forms when a text is appended to a string or copied to a buffer. The
 * VisibleText tests then cut a text between writes, where a C2 at the end of one write needs the
 * next byte before it can be judged, and one of them measures the result against appendVisible.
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

// length counts the control's bytes in text, not those of its form: ESC has 1 with the form ^[,
// while C2 9B has 2 with the eight characters <U+009B>. Where no control begins, an empty form
// goes with length 0.
struct ControlCase {
    const char* why;
    std::string text;
    std::string form; // empty: no control at the start
    std::size_t length;
};

TEST(VisibleControls, FindsTheControlAtTheStartOfATextAndItsForm) {
    // A hex escape takes in each hex digit after it, so a literal is split where such a character
    // follows: \x9b joined to 2J would begin with the escape \x9b2. The NUL row needs the s
    // suffix, as a string made from a plain literal ends before its first NUL.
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
        {"a C1 byte alone is no UTF-8 C1 control (it is a Latin-1 or cp1252 byte)", "\x9b", "", 0},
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
    for (int byte = 0; byte < 0x100; ++byte) {
        // Built from a count and a character, so that byte 0 gives a one-byte text holding NUL,
        // not an empty text.
        const std::string text(1, static_cast<char>(byte));
        const VisibleControl control = visibleControlAt(text);
        // True for 31 bytes: the 32 below 0x20 without Tab and LF, and DEL. Bytes from 0x80 up
        // count as no control here, since a C1 control in UTF-8 needs its C2 in front.
        const bool isControl = (byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F;
        EXPECT_EQ(!control.form.empty(), isControl) << "byte " << byte;
        for (const char shown : control.form) {
            // Rejects bytes from 0x80 up whether char is signed or not: as negative values they
            // fail the first comparison, as large ones the second.
            EXPECT_TRUE(shown >= 0x20 && shown < 0x7F) << "byte " << byte;
        }
    }
    for (int second = 0x80; second <= 0x9F; ++second) {
        const std::string text = "\xc2"s + static_cast<char>(second);
        const VisibleControl control = visibleControlAt(text);
        EXPECT_EQ(control.length, 2U) << "C2 " << second;
        // The eight are <U+, four hex digits and >.
        EXPECT_EQ(control.form.size(), 8U) << "C2 " << second;
    }
}

struct AppendCase {
    const char* why;
    std::string text;
    std::string shown;
};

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
        {"bytes that are no UTF-8 stay", "\xff\x9b\xe9", "\xff\x9b\xe9"},
        {"NUL inside a name", "a\0b"s, "a^@b"},
        {"controls at both ends",
         "\x1b"
         "a\x7f",
         "^[a^?"},
        {"the empty text", "", ""},
    };
    for (const AppendCase& row : cases) {
        // Text already in the string must survive: a function that assigned instead of appending
        // would lose this prefix.
        std::string out = "before:";
        appendVisible(out, row.text);
        EXPECT_EQ(out, "before:" + row.shown) << row.why;
    }
}

struct CopyCase {
    const char* why;
    std::string text;
    // Decides whether C2 with 80 to 9F is one control or two characters: C2 85 becomes <U+0085>
    // under utf8 and stays as it is under singleByte.
    ControlSet set;
    std::string shown;
};

TEST(VisibleControls, CopiesATextWithTheControlsOfItsEncodingVisible) {
    const CopyCase cases[] = {
        {"UTF-8: C0, DEL and C1", "\x1b[2J\x7f\xc2\x85", ControlSet::utf8, "^[[2J^?<U+0085>"},
        {"ANSI: C0 and DEL", "\x1b[2J\x7f", ControlSet::singleByte, "^[[2J^?"},
        {"ANSI: C2 85 is cp1252's \"\xc3\x82\xe2\x80\xa6\", two characters", "\xc2\x85\xc2\x9b",
         ControlSet::singleByte, "\xc2\x85\xc2\x9b"},
        {"ANSI: a cp932 character whose lead byte is 81", "\x81\x40", ControlSet::singleByte,
         "\x81\x40"},
        {"the most it can grow: four times", "\xc2\x80\xc2\x9f", ControlSet::utf8,
         "<U+0080><U+009F>"},
        {"Tab and LF kept", "\t\n", ControlSet::utf8, "\t\n"},
        {"the empty text", "", ControlSet::utf8, ""},
    };
    for (const CopyCase& row : cases) {
        // The extra byte keeps out[written] inside the buffer even when a text grows by the full
        // visibleGrowth, and gives the empty text a buffer of one byte. The # filling shows below
        // whether the byte just after the reported end was touched.
        std::vector<char> out(row.text.size() * visibleGrowth + 1, '#');
        const std::size_t written = copyVisible(row.text, row.set, out.data());
        EXPECT_EQ(std::string(out.data(), written), row.shown) << row.why;
        EXPECT_LE(written, row.text.size() * visibleGrowth) << row.why;
        EXPECT_EQ(out[written], '#') << row.why << ": written beyond what it says";
    }
}

// All that `visible` gives for `pieces`, written in turn, and what it releases at the end.
std::string shownInPieces(VisibleText& visible, const std::vector<std::string>& pieces) {
    std::string shown;
    for (const std::string& piece : pieces) {
        std::string_view rest = piece;
        // The body runs once even for an empty piece, so that an empty write reaches take too.
        do {
            const std::string_view part = visible.take(rest);
            // A part may be empty only once the piece is used up, as when a lone C2 is held back.
            // An ASSERT cannot stand here, because it returns without a value and this function
            // returns a string.
            EXPECT_TRUE(!part.empty() || rest.empty()) << "nothing taken of " << piece.size();
            shown += part;
        } while (!rest.empty());
    }
    shown += visible.release();
    return shown;
}

struct PiecesCase {
    const char* why;
    std::vector<std::string> pieces;
    std::string shown;
};

// In the row with two C2, the first is held, then given unchanged when another C2 follows; that
// second one is held in turn and becomes <U+0085> when 85 arrives.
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
    };
    for (const PiecesCase& row : cases) {
        VisibleText visible;
        EXPECT_EQ(shownInPieces(visible, row.pieces), row.shown) << row.why;
    }
}

TEST(VisibleText, GivesWhatAppendVisibleGivesWhereverTheTextIsCut) {
    // Ends with a lone C2, so the comparison also covers what release gives.
    const std::string text = "\x1b]0;title\a\x1b[2J \xc2\x9b"
                             "2J\xc2\xa0\r\b\x7f\tZ\xc3\xbc\xc2\x85\xc2";
    std::string whole;
    appendVisible(whole, text);
    for (std::size_t first = 0; first <= text.size(); ++first) {
        // Starting at first lets the middle piece be empty. With both cuts at 16, the pieces end
        // with C2, hold nothing, and begin with 9B, and the control must still be shown whole.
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
    for (int i = 0; i < 3000; ++i) {
        // Four bytes in become eleven out, so 3000 rounds turn 12,000 bytes into 33,000.
        text += "\x1b\xc2\x9bx";
        expected += "^[<U+009B>x";
    }
    VisibleText visible;
    std::string_view rest = text;
    std::string shown;
    std::size_t parts = 0;
    do {
        const std::string_view part = visible.take(rest);
        // Stops the test at once, since a take that made no progress would keep this loop running
        // forever.
        ASSERT_FALSE(part.empty());
        shown += part;
        ++parts;
    } while (!rest.empty());
    EXPECT_EQ(shown, expected);
    EXPECT_GT(parts, 1U) << "all in one buffer: the test's text is too short";
    // The text ends with x, so no C2 is left waiting.
    EXPECT_TRUE(visible.release().empty());
}

} // namespace
