#include "LineEditor.h"

#include "ScreenModel.h"
#include "Utf8.h"
#include "VisibleControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Keys as terminals send them.
const std::string left = "\x1b[D";
const std::string right = "\x1b[C";
const std::string up = "\x1b[A";
const std::string down = "\x1b[B";
const std::string home = "\x1b[H";
const std::string endKey = "\x1b[F";
const std::string deleteKey = "\x1b[3~";
const std::string ctrlLeft = "\x1b[1;5D";
const std::string ctrlRight = "\x1b[1;5C";
const std::string backspace = "\x7f";

const std::string invalidMark = "\xef\xbf\xbd";

// An editor at a fake terminal: what it writes goes to the screen, and is kept.
struct Session {
    Session(const std::string& prompt, int columns) : screen(columns) {
        screen.write(prompt);
        editor.startAnswer(prompt, columns);
    }

    // Types `keys`, one byte at a time; what the editor writes reaches the screen after each.
    void type(std::string_view keys) {
        for (const char key : keys) {
            const LineEditor::Step step = editor.take(key);
            written += editor.output();
            screen.write(editor.output());
            editor.output().clear();
            if (step == LineEditor::Step::answered) {
                answers.push_back(editor.answer());
            } else if (step == LineEditor::Step::endOfInput) {
                ++endsOfInput;
            }
        }
    }

    // What the keys write, alone.
    std::string writtenBy(std::string_view keys) {
        written.clear();
        type(keys);
        return written;
    }

    // Types `keys` as one read of the terminal: all taken, then what to write taken once.
    std::string writtenByOneRead(std::string_view keys) {
        for (const char key : keys) {
            const LineEditor::Step step = editor.take(key);
            if (step == LineEditor::Step::answered) {
                answers.push_back(editor.answer());
            } else if (step == LineEditor::Step::endOfInput) {
                ++endsOfInput;
            }
        }
        std::string shown = editor.output();
        editor.output().clear();
        screen.write(shown);
        return shown;
    }

    LineEditor editor;
    ScreenModel screen;
    std::string written;
    std::vector<std::string> answers;
    int endsOfInput = 0;
};

// The rows that the prompt and `text` should fill, found by writing their visible forms to a
// fresh fake terminal, which wraps them; and the cell where the character at `cursor` shows.
struct Expected {
    std::vector<std::string> rows;
    int cursorRow = 0;
    int cursorColumn = 0;
};

// The length of the valid UTF-8 character at the start of `text`, else 0.
std::size_t validCharacterLength(std::string_view text) {
    unsigned char low = 0;
    unsigned char high = 0;
    const std::size_t length = utf8SequenceLength(static_cast<unsigned char>(text[0]), low, high);
    if (length == 0 || length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

// The visible form of the character at the start of `text`, written at `column` of a row
// `columns` wide, and the bytes of `text` it stands for.
std::string visibleForm(std::string_view text, int column, int columns, std::size_t& length) {
    length = 1;
    if (text[0] == '\t') {
        // As far as the terminal's Tab goes: the next multiple of 8, or the last column.
        return std::string(
            static_cast<std::size_t>(std::min((column / 8 + 1) * 8, columns - 1) - column), ' ');
    }
    const VisibleControl control = visibleControlAt(text);
    if (!control.form.empty()) {
        length = control.length;
        return std::string(control.form);
    }
    const std::size_t valid = validCharacterLength(text);
    if (valid == 0) {
        return invalidMark;
    }
    length = valid;
    return std::string(text.substr(0, valid));
}

void writeVisible(ScreenModel& screen, std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const int column = screen.inPendingWrap() ? 0 : screen.cursorColumn();
        std::size_t length = 0;
        screen.write(visibleForm(text.substr(at), column, screen.width(), length));
        at += length;
    }
}

Expected expectedScreen(const std::string& prompt, const std::string& text, std::size_t cursor,
                        int columns) {
    ScreenModel whole(columns);
    writeVisible(whole, prompt);
    writeVisible(whole, text);
    ScreenModel before(columns);
    writeVisible(before, prompt);
    writeVisible(before, text.substr(0, cursor));
    Expected expected{whole.rows(), before.cursorRow(), before.cursorColumn()};
    if (before.inPendingWrap()) {
        expected.cursorRow += 1;
        expected.cursorColumn = 0;
    } else if (cursor < text.size()) {
        // The cursor stands where the character under it shows: a wide one that does not fit
        // in the last column shows on the next row.
        std::size_t length = 0;
        const std::string form = visibleForm(std::string_view(text).substr(cursor),
                                             before.cursorColumn(), columns, length);
        // A Tab of no columns (from the last column) is shown where it stands.
        const std::size_t first =
            form.empty() ? 0 : std::max<std::size_t>(1, validCharacterLength(form));
        if (!form.empty() &&
            before.cursorColumn() + ScreenModel::columnsOf(form.substr(0, first)) > columns) {
            expected.cursorRow += 1;
            expected.cursorColumn = 0;
        }
    }
    return expected;
}

// Checks that the screen shows, from its row `firstRow` on, the prompt and the answer being
// typed, with the cursor on the character under the editor's cursor.
void expectShown(const Session& session, const std::string& prompt, int columns,
                 const std::string& why, int firstRow = 0) {
    const Expected expected =
        expectedScreen(prompt, session.editor.text(), session.editor.cursor(), columns);
    std::vector<std::string> rows = session.screen.rows();
    rows.erase(rows.begin(), rows.begin() + std::min<std::ptrdiff_t>(firstRow, rows.size()));
    EXPECT_EQ(rows, expected.rows) << why;
    // In the terminal's pending wrap, the next character shows at the next row's start.
    const bool pending = session.screen.inPendingWrap();
    EXPECT_EQ(session.screen.cursorRow() + (pending ? 1 : 0) - firstRow, expected.cursorRow) << why;
    EXPECT_EQ(pending ? 0 : session.screen.cursorColumn(), expected.cursorColumn) << why;
    EXPECT_EQ(session.screen.faults(), std::vector<std::string>()) << why;
}

struct KeysCase {
    const char* why;
    std::string keys;
    std::string answer;
};

// Each row types its keys after the prompt and then Enter; the answer must be as given, and
// the screen must show the answer as it stood before Enter.
void expectAnswers(const KeysCase* begin, const KeysCase* end, int columns = 80) {
    for (const KeysCase* row = begin; row != end; ++row) {
        Session session("> ", columns);
        session.type(row->keys);
        expectShown(session, "> ", columns, row->why);
        session.type("\r");
        EXPECT_EQ(session.answers, std::vector<std::string>{row->answer}) << row->why;
    }
}

TEST(LineEditor, EditingKeysChangeTheAnswerAsTheyShould) {
    const KeysCase cases[] = {
        {"plain typing", "Workstation", "Workstation"},
        {"Left then a letter inserts before the last", "Work" + left + "X", "WorXk"},
        {"Left in application mode (ESC O D)", "Work\x1bOD\x1bODX", "WoXrk"},
        {"Ctrl-B is Left", "Work\x02X", "WorXk"},
        {"Left at the start stays there", "ab" + left + left + left + "X", "Xab"},
        {"Right after Left", "Work" + left + left + right + "X", "WorXk"},
        {"Right in application mode (ESC O C)", "ab" + left + left + "\x1bOCX", "aXb"},
        {"Ctrl-F is Right", "ab" + left + left + "\x06X", "aXb"},
        {"Right at the end stays there", "ab" + right + "X", "abX"},
        {"Home (ESC [ H)", "bc" + home + "a", "abc"},
        {"Home (ESC O H)", "bc\x1bOHa", "abc"},
        {"Home (ESC [ 1 ~)", "bc\x1b[1~a", "abc"},
        {"Home (ESC [ 7 ~)", "bc\x1b[7~a", "abc"},
        {"Ctrl-A is Home",
         "bc\x01"
         "a",
         "abc"},
        {"End (ESC [ F)", "ab" + home + endKey + "c", "abc"},
        {"End (ESC O F)", "ab" + home + "\x1bOFc", "abc"},
        {"End (ESC [ 4 ~)", "ab" + home + "\x1b[4~c", "abc"},
        {"End (ESC [ 8 ~)", "ab" + home + "\x1b[8~c", "abc"},
        {"Ctrl-E is End",
         "ab\x01\x05"
         "c",
         "abc"},
        {"Backspace (DEL) deletes the character before the cursor", "abc" + backspace, "ab"},
        {"Backspace (Ctrl-H)", "abc\x08", "ab"},
        {"Backspace inside", "abc" + left + backspace, "ac"},
        {"Backspace at the start does nothing", "abc" + home + backspace, "abc"},
        {"Delete deletes the character under the cursor", "abc" + home + deleteKey, "bc"},
        {"Delete at the end does nothing", "abc" + deleteKey, "abc"},
        {"Ctrl-D inside deletes the character under the cursor", "abc" + left + "\x04", "ab"},
        {"Ctrl-D at the end of some text does nothing", "abc\x04", "abc"},
        {"Ctrl-K deletes to the end", "abcd" + left + left + "\x0b", "ab"},
        {"Ctrl-U deletes to the start", "abcd" + left + "\x15", "d"},
        {"Ctrl-W deletes the word before the cursor", "one two", "one two"},
        {"Ctrl-W: the word and the blanks after it", "one two  \x17", "one "},
        {"Ctrl-W twice", "one two\x17\x17", ""},
        {"Ctrl-W inside a word deletes its start", "one two" + left + "\x17", "one o"},
        {"Ctrl-W takes Tab for a blank", "one\ttwo\x17", "one\t"},
        {"Ctrl-Left to the word's start", "one two" + ctrlLeft + "X", "one Xtwo"},
        {"Ctrl-Left over blanks too", "one two  " + ctrlLeft + ctrlLeft + "X", "Xone two  "},
        {"Ctrl-Right to the word's end", "one two" + home + ctrlRight + "X", "oneX two"},
        {"Ctrl-Right over blanks", "one  two" + home + ctrlRight + ctrlRight + "X", "one  twoX"},
        {"Tab is inserted", "a\tb", "a\tb"},
        {"Tab inside", "ab" + left + "\t", "a\tb"},
        {"Ctrl-V then ESC inserts ESC",
         "a\x16\x1b"
         "b",
         "a\x1b"
         "b"},
        {"Ctrl-V then Ctrl-Z", "\x16\x1a", "\x1a"},
        {"Ctrl-V then CR inserts CR", "a\x16\rb", "a\rb"},
        {"Ctrl-V then DEL", "a\x16\x7f", "a\x7f"},
        {"Ctrl-V then NUL", std::string("a\x16\0b", 4), std::string("a\0b", 3)},
        {"Ctrl-V then LF (Enter that the terminal turned into LF) inserts a CR", "a\x16\nb",
         "a\rb"},
        {"Ctrl-V then a letter", "\x16q", "q"},
        {"Ctrl-V then a UTF-8 character's bytes", "\x16\xc3\x16\xa9", "\xc3\xa9"},
        {"other controls are dropped",
         std::string("a\x00\x03\x07\x0c\x11\x12\x13\x14\x18\x19\x1a"
                     "\x1c\x1d\x1e\x1fz",
                     18),
         "az"},
    };
    expectAnswers(std::begin(cases), std::end(cases));
}

TEST(LineEditor, TheTerminalsOwnKeysActAsInItsLineModeAndWinOverTheEditors) {
    // stty erase ^B kill ^X werase ^T lnext ^P, and the defaults' keys.
    TerminalKeys moved;
    moved.erase = 0x02;
    moved.kill = 0x18;
    moved.wordErase = 0x14;
    moved.literalNext = 0x10;
    TerminalKeys defaults;
    defaults.erase = 0x7F;
    defaults.kill = 0x15;
    defaults.wordErase = 0x17;
    defaults.literalNext = 0x16;
    TerminalKeys printable; // stty erase '#' kill '@', as terminals had them once
    printable.erase = '#';
    printable.kill = '@';
    const TerminalKeys none; // every one disabled
    struct {
        const char* why;
        const TerminalKeys& terminal;
        std::string keys;
        std::string answer;
    } const cases[] = {
        {"erase deletes the character before the cursor, not Left", moved, "abc\x02", "ab"},
        {"erase on a UTF-8 character deletes it whole", moved, "caf\xc3\xa9\x02", "caf"},
        {"kill deletes to the start", moved, "abc" + left + "\x18", "c"},
        {"werase deletes the word before the cursor", moved, "one two\x14", "one "},
        {"lnext takes the next byte as it is, not Up", moved,
         "a\x10\x01"
         "b",
         "a\x01"
         "b"},
        {"lnext then itself", moved, "\x10\x10", "\x10"},
        {"lnext then another of the terminal's keys", moved, "ab\x10\x18", "ab\x18"},
        {"the editor's own keys stay where no terminal key is", moved,
         "one two\x17x\x7f\x16\x1b" + left + "\x15", "\x1b"},
        {"the defaults are the editor's keys", defaults, "one two\x17\x16\x01x\x7f", "one \x01"},
        {"a printable erase and kill", printable, "ab#c@de", "de"},
        {"printable keys after lnext are text", printable, "\x16#\x16@", "#@"},
        {"disabled keys bind nothing", none,
         "ab\x18\x14"
         "c",
         "abc"},
        {"no terminal key inside an escape sequence", printable, "ab" + left + "\x1b[#D", "ab"},
    };
    for (const auto& row : cases) {
        Session session("> ", 80);
        session.editor.useTerminalKeys(row.terminal);
        session.type(row.keys);
        expectShown(session, "> ", 80, row.why);
        session.type("\r");
        EXPECT_EQ(session.answers, std::vector<std::string>{row.answer}) << row.why;
    }
    // Bound anew: the keys bound before are the editor's again.
    Session session("> ", 80);
    session.editor.useTerminalKeys(moved);
    session.type("ab\x02");
    session.editor.useTerminalKeys(defaults);
    session.type("c\x02X\x10\r");
    EXPECT_EQ(session.answers, std::vector<std::string>{"aXc"});
    EXPECT_FALSE(session.editor.takesNextByteAsIs());
    session.editor.useTerminalKeys(moved);
    session.type("x\x10");
    EXPECT_TRUE(session.editor.takesNextByteAsIs());
}

TEST(LineEditor, OnlyAfterCtrlVIsTheNextByteTakenAsItIs) {
    struct {
        const char* keys;
        bool asItIs;
    } const cases[] = {
        {"", false},
        {"ab", false},
        {"ab\x16", true},
        {"ab\x16\x1a", false},
        {"\x16\x16", false},      // the second Ctrl-V is the byte
        {"\x16\n", false},        // LF inserts nothing, but is the byte all the same
        {"\x16\xc3", false},      // the first byte of a character
        {"\x1b", false},          // an escape sequence is no byte taken as it is
        {"\x1b[\x16", true},      // Ctrl-V ends a sequence, then is taken afresh
        {"\x16\x1b[D\x16", true}, // ESC taken, then "[D" typed, then Ctrl-V again
    };
    for (const auto& row : cases) {
        Session session("> ", 80);
        session.type(row.keys);
        EXPECT_EQ(session.editor.takesNextByteAsIs(), row.asItIs)
            << testing::PrintToString(row.keys);
    }
}

TEST(LineEditor, EscapeSequencesThatAreNoKeyAreDroppedWhole) {
    const KeysCase cases[] = {
        {"bracketed paste's marks", "\x1b[200~pasted\x1b[201~", "pasted"},
        {"Shift-Left", "ab\x1b[1;2DX", "abX"},
        {"Ctrl-Delete", "ab" + left + "\x1b[3;5~", "ab"},
        {"F5", "a\x1b[15~b", "ab"},
        {"F1 in application mode", "a\x1bOPb", "ab"},
        {"an unknown final byte", "a\x1b[Zb", "ab"},
        {"an intermediate byte", "a\x1b[ Db", "ab"},
        {"a private parameter", "a\x1b[?1;2cb", "ab"},
        {"a parameter longer than any key's", "a\x1b[1111111111111111111111111Db", "ab"},
        {"ESC then a letter (Alt and the letter) dropped whole", "a\x1bxb", "ab"},
        {"ESC then a digit or a sign dropped whole",
         "a\x1b"
         "1\x1b~b",
         "ab"},
        {"ESC, an intermediate byte and a final byte dropped whole", "a\x1b(Bb", "ab"},
        {"ESC then a control: the ESC dropped, the control taken", "ab\x1b\x01X", "Xab"},
        {"ESC ESC drops the first", "ab\x1b\x1b[DX", "aXb"},
        {"ESC then Ctrl-T: the ESC dropped, Ctrl-T taken (and bound to nothing)", "ab\x1b\x14",
         "ab"},
        {"Alt and a capital letter dropped whole", "ab\x1bQ\x1bZc", "abc"},
        {"a byte that cannot continue a sequence is taken afresh", "ab\x1b[1\x7f", "a"},
        {"the same in ESC O", "ab\x1bO\x7f", "a"},
        {"a sequence cut by Ctrl-A",
         "bc\x1b[\x01"
         "a",
         "abc"},
        {"a high byte inside a sequence", "a\x1b[\xc3\xa9", "a\xc3\xa9"},
        {"keys after sequences that are none: an intermediate byte, then parameters",
         "abc\x1b[ D" + left + "\x1b[15~" + left + "X", "aXbc"},
    };
    expectAnswers(std::begin(cases), std::end(cases));
}

TEST(LineEditor, StringsReportsAndOtherTerminalsKeysAreDroppedWhole) {
    const std::string longTitle(100000, 't');
    const KeysCase cases[] = {
        {"an OSC string ended by BEL", "x\x1b]0;title\x07y", "xy"},
        {"a link: two OSC strings ended by ESC \\",
         "x\x1b]8;;http://e.com\x1b\\link\x1b]8;;\x1b\\y", "xlinky"},
        {"a DCS string", "x\x1bP1$r0m\x1b\\y", "xy"},
        {"an SOS string", "x\x1bXabc\x1b\\y", "xy"},
        {"a PM string", "x\x1b^abc\x1b\\y", "xy"},
        {"an APC string", "x\x1b_Gi=1;AAAA\x1b\\y", "xy"},
        {"a string of any length", "x\x1b]2;" + longTitle + "\x07y", "xy"},
        {"controls, DEL and high bytes inside a string are dropped with it",
         "x\x1b]0;\r\n\x03\x7f\x16\xc3\xa9\x9c\x07y", "xy"},
        {"BEL ends a DCS string too",
         "x\x1bPa\x07"
         "b",
         "xb"},
        {"an ESC inside a string that no \\ follows ends it and begins a key", "ab\x1b]0;t\x1b[DX",
         "aXb"},
        {"the string's ESC then ESC: the second begins a key", "ab\x1b]t\x1b\x1b[DX", "aXb"},
        {"the Linux console's F1 to F5",
         "a\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"
         "b",
         "ab"},
        {"ESC [ [ then a byte that ends no key: that byte is taken afresh", "ab\x1b[[\x7f", "a"},
        {"an X10 mouse report with its three bytes", "a\x1b[M !!b", "ab"},
        {"a mouse report's three bytes, whatever they are",
         "a\x1b[M\x7f\xff\x1b"
         "b",
         "ab"},
        {"a mouse report takes three bytes, no more",
         "a\x1b[M\x23\x21\x21\x7f"
         "b",
         "b"},
        {"ESC [ 1 M is no mouse report", "a\x1b[1Mbc", "abc"},
        {"an SGR mouse report is an ordinary sequence", "a\x1b[<0;10;5Mb\x1b[<0;10;5mc", "abc"},
    };
    expectAnswers(std::begin(cases), std::end(cases));
}

TEST(LineEditor, ReadlinesWordKeysTakeLettersAndDigitsForWords) {
    const std::string altB = "\x1b"
                             "b";
    const std::string altF = "\x1b"
                             "f";
    const std::string altD = "\x1b"
                             "d";
    const std::string altBackspace = "\x1b\x7f";
    const KeysCase cases[] = {
        {"Alt-b to the start of the word before the cursor", "one two" + altB + "X", "one Xtwo"},
        {"Alt-b over the blanks and signs before it", "one -- " + altB + "X", "Xone -- "},
        {"Alt-b stops at a sign", "path/to-file" + altB + altB + "X", "path/Xto-file"},
        {"Alt-b inside a word to its start", "alpha" + left + left + altB + "X", "Xalpha"},
        {"Alt-b at the start stays there", "ab" + home + altB + "X", "Xab"},
        {"Alt-b takes a UTF-8 letter for a letter", "x caf\xc3\xa9" + altB + "X", "x Xcaf\xc3\xa9"},
        {"Alt-f to the end of the word after the cursor", "one two" + home + altF + "X",
         "oneX two"},
        {"Alt-f over the signs before it", "a--bc" + home + altF + altF + "X", "a--bcX"},
        {"Alt-f at the end stays there", "ab" + altF + "X", "abX"},
        {"Alt-d deletes to the end of the word after the cursor",
         "one two three" + home + altF + altD, "one three"},
        {"Alt-d inside a word deletes its rest", "alpha beta" + home + right + right + altD,
         "al beta"},
        {"Alt-d at the end does nothing", "ab" + altD, "ab"},
        {"Alt-Backspace deletes the word before the cursor", "one two-three" + altBackspace,
         "one two-"},
        {"Alt-Backspace over the signs after the word", "one two--" + altBackspace, "one "},
        {"Alt-Backspace at the start does nothing", "ab" + home + altBackspace, "ab"},
        {"Alt-Backspace where Backspace sends Ctrl-H", "one two\x1b\x08", "one "},
        {"Alt-Shift-b, Alt-Shift-f and Alt-Shift-d as Alt-b, Alt-f and Alt-d",
         "one two three\x1b"
         "B\x1b"
         "B\x1b"
         "FX\x1b"
         "D",
         "one twoX"},
        {"Ctrl-Left takes blanks for the words' ends, Alt-b signs too",
         "path/to" + ctrlLeft + "X" + endKey + altB + "Y", "Xpath/Yto"},
        {"Alt-b takes a sign's combining mark with the sign",
         "a-\xcc\x81"
         "b" +
             altB + "X",
         "aX-\xcc\x81"
         "b"},
        {"Ctrl-Left takes a blank's combining mark with the blank",
         "a \xcc\x81"
         "b" +
             ctrlLeft + "X",
         "aX \xcc\x81"
         "b"},
        {"rxvt's Ctrl-Left (ESC O d)", "one two\x1bOdX", "one Xtwo"},
        {"rxvt's Ctrl-Right (ESC O c)", "one two" + home + "\x1bOcX", "oneX two"},
    };
    expectAnswers(std::begin(cases), std::end(cases));
}

TEST(LineEditor, ASequenceEndedForWantOfItsRestDropsWhatCameOfIt) {
    struct EndedCase {
        const char* why;
        std::string before; // typed, ending inside a sequence
        std::string after;  // typed once the caller has ended it
        std::string answer;
    };
    const EndedCase cases[] = {
        {"a lone Esc, then O later", "ab\x1b", "Office", "abOffice"},
        {"a lone Esc, then [ later", "ab\x1b", "[1999 Tokyo", "ab[1999 Tokyo"},
        {"ESC [ cut short", "ab\x1b[", "1~", "ab1~"},
        {"ESC [ and parameters cut short", "ab" + left + "\x1b[1;5", "D", "aDb"},
        {"ESC O cut short", "ab\x1bO", "D", "abD"},
        {"then a whole key", "ab\x1b", left + "X", "aXb"},
        {"a lone Esc, then a letter later", "ab\x1b", "x", "abx"},
        {"ESC and an intermediate byte cut short", "ab\x1b ", "x", "abx"},
        {"an OSC string cut short", "ab\x1b]0;ti", "tle", "abtle"},
        {"a DCS string cut at its ESC", "ab\x1bPq\x1b", "\\x", "ab\\x"},
        {"the Linux console's F1 cut short", "ab\x1b[[", "A", "abA"},
        {"a mouse report cut short", "ab\x1b[M!", "cd", "abcd"},
    };
    for (const EndedCase& row : cases) {
        Session session("> ", 80);
        session.type(row.before);
        EXPECT_TRUE(session.editor.inSequence()) << row.why;
        session.editor.endSequence();
        EXPECT_FALSE(session.editor.inSequence()) << row.why;
        EXPECT_EQ(session.editor.output(), "") << row.why;
        session.type(row.after);
        expectShown(session, "> ", 80, row.why);
        session.type("\r");
        EXPECT_EQ(session.answers, std::vector<std::string>{row.answer}) << row.why;
    }
    // Only an escape sequence waits for its rest: Ctrl-V's byte (the ESC after it is inserted),
    // a whole key, a character's bytes are none.
    const KeysCase nones[] = {
        {"Ctrl-V", "ab\x16", "ab\x1b"},
        {"a whole key", "ab" + left, "ab"},
        {"a character's bytes", "\xe2\x82", "\xe2\x82"},
        {"ESC, then a whole key", "ab\x1b\x1b[D", "ab"},
    };
    for (const KeysCase& row : nones) {
        Session session("> ", 80);
        session.type(row.keys);
        EXPECT_FALSE(session.editor.inSequence()) << row.why;
        session.editor.endSequence();
        session.type("\x1b\r");
        EXPECT_EQ(session.answers, std::vector<std::string>{row.answer}) << row.why;
    }
}

TEST(LineEditor, AnLfAfterTheCrOfAnEnterIsItsRestOnlyUntilTheSequenceIsEnded) {
    // A paste's CR LF is one Enter; Ctrl-J typed long after an Enter of CR is an Enter too.
    Session session("> ", 80);
    session.type("x\r");
    EXPECT_TRUE(session.editor.inSequence());
    session.type("\ny\r");
    session.editor.endSequence();
    EXPECT_FALSE(session.editor.inSequence());
    session.type("\n");
    EXPECT_EQ(session.answers, (std::vector<std::string>{"x", "y", ""}));
}

TEST(LineEditor, CharactersAreUtf8WhateverTheirBytes) {
    const KeysCase cases[] = {
        {"a two-byte character is deleted whole", "Caf\xc3\xa9" + backspace, "Caf"},
        {"a three-byte character",
         "\xe2\x82\xac"
         "1" +
             left + backspace,
         "1"},
        {"a four-byte character", "\xf0\x9f\x98\x80" + left + "a", "a\xf0\x9f\x98\x80"},
        {"a wide character", "\xe6\x9d\xb1\xe4\xba\xac" + left + deleteKey, "\xe6\x9d\xb1"},
        {"a combining mark moves with its letter",
         "e\xcc\x81"
         "x" +
             left + left + "a",
         "ae\xcc\x81"
         "x"},
        {"a combining mark is deleted with its letter", "xe\xcc\x81" + backspace, "x"},
        {"two combining marks", "e\xcc\x81\xcc\xa7" + home + deleteKey, ""},
        {"a combining mark at the start stands alone",
         "\xcc\x81"
         "a" +
             home + right + "b",
         "\xcc\x81"
         "ba"},
        {"a Latin-1 byte is kept", "S\xe3o", "S\xe3o"},
        {"a Latin-1 byte is one character", "S\xe3o" + left + backspace, "So"},
        {"a lone continuation byte",
         "a\x80"
         "b",
         "a\x80"
         "b"},
        {"bytes that begin nothing", "\xff\xfe\xc0\xc1\xf5", "\xff\xfe\xc0\xc1\xf5"},
        {"an overlong form is two characters", "\xc0\xaf" + backspace, "\xc0"},
        {"a surrogate is three characters", "\xed\xa0\x80" + backspace + backspace, "\xed"},
        {"a character cut by Enter is kept", "ab\xe2\x82", "ab\xe2\x82"},
        {"a character cut by a key: its bytes are characters", "\xe2\x82" + left + backspace,
         "\x82"},
        {"a character cut by the next character",
         "\xc3"
         "A",
         "\xc3"
         "A"},
        {"a character cut by another's lead byte", "\xc3\xc3\xa9", "\xc3\xc3\xa9"},
        {"bytes that an edit joins are one character",
         "\xe2" + left + right + "\x82\xac" + backspace, ""},
        {"typed inside, a character waits for its last byte", "ab" + left + "\xc3\xa9",
         "a\xc3\xa9"
         "b"},
        {"a C1 control in UTF-8 is kept",
         "a\xc2\x85"
         "b",
         "a\xc2\x85"
         "b"},
    };
    expectAnswers(std::begin(cases), std::end(cases));
}

TEST(LineEditor, EnterEndsTheAnswerAndCrLfIsOneEnter) {
    struct EnterCase {
        const char* why;
        std::string keys;
        std::vector<std::string> answers;
    };
    const EnterCase cases[] = {
        {"CR", "a\r", {"a"}},
        {"LF", "a\n", {"a"}},
        {"CR LF is one Enter", "a\r\nb\r\n", {"a", "b"}},
        {"LF LF is two", "a\n\n", {"a", ""}},
        {"CR CR is two", "a\r\r", {"a", ""}},
        {"LF CR is two", "a\n\r", {"a", ""}},
        {"an LF after a key is an Enter", "a\r" + left + "\n", {"a", ""}},
        {"three answers pasted in one go",
         "Workstation\rKeyboard\rScreen\r",
         {"Workstation", "Keyboard", "Screen"}},
        {"Enter with the cursor inside", "abc" + home + "\r", {"abc"}},
    };
    for (const EnterCase& row : cases) {
        Session session("> ", 80);
        session.type(row.keys);
        EXPECT_EQ(session.answers, row.answers) << row.why;
    }
}

TEST(LineEditor, CtrlDOnAnEmptyAnswerIsTheEndOfTheInput) {
    struct EndCase {
        const char* why;
        std::string keys;
        int ends;
    };
    const EndCase cases[] = {
        {"at once", "\x04", 1},
        {"after text deleted", "ab\x7f\x7f\x04", 1},
        {"not after text", "ab\x04", 0},
        {"not at the start of some text", "ab" + home + "\x04", 0},
        {"not after a cut character, which is text", "\xc3\x04", 0},
        {"after an answer", "ab\r\x04", 1},
        {"inside an escape sequence it ends the sequence", "\x1b[\x04", 1},
    };
    for (const EndCase& row : cases) {
        Session session("> ", 80);
        EXPECT_EQ(session.writtenBy(row.keys).find("\x04"), std::string::npos) << row.why;
        EXPECT_EQ(session.endsOfInput, row.ends) << row.why;
    }
    Session session("> ", 80);
    EXPECT_EQ(session.writtenBy("\x04"), "") << "the program ends the line itself";
}

TEST(LineEditor, UpAndDownGoThroughTheAnswersGiven) {
    struct HistoryCase {
        const char* why;
        std::string keys;
        std::vector<std::string> answers;
    };
    const HistoryCase cases[] = {
        {"Up brings the last answer", "one\rtwo\r" + up + "\r", {"one", "two", "two"}},
        {"Up twice the one before", "one\rtwo\r" + up + up + "\r", {"one", "two", "one"}},
        {"Up past the oldest stays there", "one\r" + up + up + up + "\r", {"one", "one"}},
        {"Down comes back", "one\rtwo\r" + up + up + down + "\r", {"one", "two", "two"}},
        {"Down past the newest brings back what was being typed",
         "one\rtwo\rthr" + up + up + down + down + "ee\r",
         {"one", "two", "three"}},
        {"Down at the answer being typed does nothing", "one\rab" + down + "\r", {"one", "ab"}},
        {"Up with no history does nothing", "ab" + up + "\r", {"ab"}},
        {"application mode and Ctrl-P, Ctrl-N",
         "one\rtwo\r\x1bOA\x1bOA\x1bOB\r\x10\x10\x0e\x10\r",
         {"one", "two", "two", "one"}},
        {"an answer from the history can be edited", "Work\r" + up + "s\r", {"Work", "Works"}},
        {"the edit does not change the history",
         "Work\r" + up + "s" + down + up + "\r",
         {"Work", "Work"}},
        {"empty answers are not kept", "one\r\r" + up + "\r", {"one", "", "one"}},
        {"an answer the same as the last is kept once",
         "one\rtwo\rtwo\r" + up + up + "\r",
         {"one", "two", "two", "one"}},
        {"the history shows whole, with the cursor at its end",
         "abc\r" + up + left + "X\r",
         {"abc", "abXc"}},
    };
    for (const HistoryCase& row : cases) {
        Session session("> ", 80);
        session.type(row.keys);
        EXPECT_EQ(session.answers, row.answers) << row.why;
    }
}

TEST(LineEditor, PlainTypingIsEchoedByteForByteAndEnterWritesCrLf) {
    const std::string cases[] = {
        "Workstation",
        "Caf\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x98\x80 e\xcc\x81",
        // Longer than the row: the terminal wraps it.
        std::string(200, 'x'),
        // A wide character at the last column: the terminal moves it to the next row.
        std::string(17, 'x') + "\xe6\x9d\xb1\xe6\x9d\xb1",
        // Tabs, also on a row that the answer wrapped to.
        "Key\tboard",
        "a\t\tb",
        std::string(25, 'x') + "\tend",
        "",
    };
    for (const std::string& typed : cases) {
        Session session("> ", 20);
        EXPECT_EQ(session.writtenBy(typed + "\r"), typed + "\r\n") << typed;
        EXPECT_EQ(session.answers, std::vector<std::string>{typed});
    }
    // Tabs near the row's end, after a prompt as wide as Morvidant's for a system's name, at 30
    // columns: the terminal's Tab stops in the last column at the latest, and moves nowhere from
    // there.
    const std::string prompt(19, ':');
    const std::string nearTheEnd[] = {
        "a\tb\tc",
        "a\tb\t\tc",
        "a\tbcd\te",
        "abcdefghij\tz",
    };
    for (const std::string& typed : nearTheEnd) {
        Session session(prompt, 30);
        EXPECT_EQ(session.writtenBy(typed + "\r"), typed + "\r\n") << typed;
    }
    // And so does a paste of several answers.
    Session session("Option: ", 80);
    EXPECT_EQ(session.writtenBy("A\rWorkstation\r"), "A\r\nWorkstation\r\n");
}

TEST(LineEditor, WhatIsNoPlainTextIsEchoedInAVisibleForm) {
    struct EchoCase {
        const char* why;
        std::string keys;
        std::string echo;
    };
    const std::string c1Form(visibleControlAt("\xc2\x85").form);
    const EchoCase cases[] = {
        {"ESC through Ctrl-V", "a\x16\x1b", "a^["},
        {"DEL through Ctrl-V", "\x16\x7f", "^?"},
        {"CR through Ctrl-V", "\x16\r", "^M"},
        {"a C1 control", "\xc2\x85", c1Form},
        {"a byte that is no UTF-8", "S\xe3o", "S" + invalidMark + "o"},
        {"a cut character, once cut: its byte 82 alone named",
         "\xe2\x82"
         "a",
         invalidMark + "<82>a"},
        {"a byte 80 to 9F that is no UTF-8 named: 9B is CSI to an 8-bit terminal", "x\x9b",
         "x<9B>"},
        {"a character waits for its last byte", "\xe2\x82", ""},
        {"Tab typed at the end as the Tab byte, as the terminal echoes it", "> ab\t", "> ab\t"},
        {"Tab at a multiple of 8", "12345678\t", "12345678\t"},
        // Rows of 40: the terminal's Tab stops in the last column, without the pending wrap,
        // and the next character is written there.
        {"Tab whose stop is the row's end: the Tab byte", std::string(33, 'x') + "\tz",
         std::string(33, 'x') + "\tz"},
        {"Tab from just before the last column", std::string(38, 'x') + "\tz",
         std::string(38, 'x') + "\tz"},
        {"Tab in the last column takes none: the Tab byte", std::string(39, 'x') + "\tz",
         std::string(39, 'x') + "\tz"},
        {"Tabs to the last column, then one there", std::string(30, 'x') + "\t\t\tz",
         std::string(30, 'x') + "\t\t\tz"},
        {"Tab in the pending wrap: blanks on the next row", std::string(40, 'x') + "\t",
         std::string(40, 'x') + std::string(8, ' ')},
        {"Tab in the pending wrap after a Tab's zero columns", std::string(39, 'x') + "\tz\tz",
         std::string(39, 'x') + "\tz" + std::string(8, ' ') + "z"},
        {"dropped keys write nothing", "\x1b[200~\x07\x1b[201~", ""},
        {"a move that goes nowhere writes nothing", left + home + right.substr(0, 2), ""},
    };
    for (const EchoCase& row : cases) {
        Session session("", 40);
        EXPECT_EQ(session.writtenBy(row.keys), row.echo) << row.why;
        expectShown(session, "", 40, row.why);
    }
}

TEST(LineEditor, AnEditRedrawsInOneWriteAndAMoveOnlyMoves) {
    Session session("> ", 80);
    session.type("abc");
    EXPECT_EQ(session.writtenBy(left), "\r\x1b[4C");
    EXPECT_EQ(session.writtenBy("X"), "\r\x1b[J> abXc\r\x1b[5C");
    EXPECT_EQ(session.writtenBy(home), "\r\x1b[2C");
    EXPECT_EQ(session.writtenBy(deleteKey), "\r\x1b[J> bXc\r\x1b[2C");
    EXPECT_EQ(session.writtenBy(endKey), "\r\x1b[5C");
    EXPECT_EQ(session.writtenBy(backspace), "\r\x1b[J> bX");
    EXPECT_EQ(session.writtenBy("\r"), "\r\n");

    // Over three rows of 10: up to the prompt's row, and back down to the cursor.
    Session wrapped("> ", 10);
    wrapped.type(std::string(20, 'x'));
    EXPECT_EQ(wrapped.writtenBy(home), "\x1b[2A");
    EXPECT_EQ(wrapped.writtenBy(endKey), "\x1b[2B");
    EXPECT_EQ(wrapped.writtenBy(left + "y"),
              "\r\x1b[1C\r\x1b[2A\x1b[J> " + std::string(19, 'x') + "yx\r\x1b[2C");
    EXPECT_EQ(wrapped.writtenBy("\x01\r"), "\x1b[2A\x1b[2B\r\n");
}

TEST(LineEditor, TheEditsOfOneReadAreRedrawnOnceWhenTheOutputIsTaken) {
    struct ReadCase {
        const char* why;
        std::string before; // typed first, the output taken after each byte
        std::string read;   // then typed as one read
        std::string written;
        int columns;
    };
    const std::string fiftyX(50, 'x');
    const ReadCase cases[] = {
        {"a paste after Home: one redraw", "x" + home, "abc", "\r\x1b[J> abcx\r\x1b[5C", 80},
        {"moves after an edit write nothing; Enter makes the redraw first", "abc",
         left + "X" + home + "Y" + endKey + "\r", "\r\x1b[4C\r\x1b[J> YabXc\r\n", 80},
        {"Ctrl-D that ends the input shows the emptied answer first", "abc", "\x15\x04",
         "\r\x1b[J> ", 80},
        {"an edit, then typing at the end: no echo of its own", "ab" + left, "X" + endKey + "cd",
         "\r\x1b[J> aXbcd", 80},
        {"from the history, edited", "zero\r", up + "s" + backspace + backspace + "\r",
         "\r\x1b[Jzer\r\n", 80},
        // Rows of 10 (the prompt's "> " and 8 x, then 10 x a row): the cursor on the sixth row,
        // before the last x. The redraw begins at the x before the change.
        {"deep in a long answer: from the character before the change", fiftyX + left, "yz",
         "\r\x1b[Jxyzx\r\x1b[3C", 10},
        {"there, the cursor moved back to the prompt's row after the change", fiftyX + left,
         "y" + home, "\r\x1b[Jxyx\x1b[5A\r\x1b[2C", 10},
        {"there, Home then an edit on the first row: redrawn whole", fiftyX, home + "y",
         "\x1b[5A\r\x1b[J> y" + fiftyX + "\x1b[5A", 10},
        {"there, a wide character put before a redraw's start: End finds the end",
         fiftyX + left + "y" + home + "\xe6\x9d\xb1", endKey, "\x1b[5B\r\x1b[5C", 10},
    };
    for (const ReadCase& row : cases) {
        Session session("> ", row.columns);
        session.type(row.before);
        EXPECT_EQ(session.writtenByOneRead(row.read), row.written) << row.why;
        if (session.answers.empty() && session.endsOfInput == 0) {
            expectShown(session, "> ", row.columns, row.why);
        }
    }
}

TEST(LineEditor, ARedrawThatFillsItsLastRowLeavesThePendingWrapAtOnce) {
    // An answer from the history that fills the prompt's row exactly.
    Session session("> ", 10);
    session.type(std::string(8, 'x') + "\r");
    session.screen = ScreenModel(10);
    session.screen.write("> ");
    session.editor.startAnswer("> ", 10);
    EXPECT_EQ(session.writtenBy(up), "\r\x1b[J> xxxxxxxx \r");
    expectShown(session, "> ", 10, "after the redraw");
    // A zero-width mark there would join the blank, not the last x: it redraws.
    Session mark("> ", 10);
    mark.type(std::string(8, 'x') + "\r");
    mark.screen = ScreenModel(10);
    mark.screen.write("> ");
    mark.editor.startAnswer("> ", 10);
    mark.type(up + "\xcc\x81");
    expectShown(mark, "> ", 10, "a combining mark after the forced wrap");
    EXPECT_EQ(mark.screen.rows(), (std::vector<std::string>{"> xxxxxxxx\xcc\x81"}));
    // Enter finds the cursor below the answer already.
    EXPECT_EQ(session.writtenBy("\r"), "");
    EXPECT_EQ(session.screen.cursorRow(), 1);
    EXPECT_EQ(session.screen.cursorColumn(), 0);
    // With the cursor elsewhere, the redraw comes back up from the forced wrap.
    Session inside("> ", 10);
    inside.type(std::string(7, 'x') + left + "y");
    EXPECT_EQ(inside.written.substr(inside.written.rfind("\x1b[J")),
              "\x1b[J> xxxxxxyx \r\x1b[1A\r\x1b[9C");
    expectShown(inside, "> ", 10, "the cursor on the last column");
    EXPECT_EQ(inside.writtenBy("\r"), "\r\n");
    EXPECT_EQ(inside.screen.cursorRow(), 1);
    // End there moves to the row that the forced wrap made.
    inside.type(std::string(10, 'x') + "\r" + up + left);
    expectShown(inside, "", 10, "Left after the forced wrap", 2);
    EXPECT_EQ(inside.writtenBy(endKey), "\r\x1b[J" + std::string(10, 'x') + " \r");
    expectShown(inside, "", 10, "End after the forced wrap", 2);
}

TEST(LineEditor, LongAnswersWrapAndStayEditable) {
    // Three times the terminal's width, edited at both ends and in the middle.
    const int columns = 20;
    Session session("Enter system name: ", columns);
    const std::string prompt = "Enter system name: ";
    const std::string steps[] = {
        std::string(60, 'a'),
        home,
        "B",
        endKey,
        "E",
        ctrlLeft,
        std::string(25, 'c'),
        home + right + right,
        "\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1",
        "\t\t",
        "e\xcc\x81",
        "\x16\x1b",
        "\xff",
        endKey + std::string(3, '\x7f'),
        home + "\x0b",
        "z" + left + "\x15",
    };
    for (const std::string& keys : steps) {
        session.type(keys);
        expectShown(session, prompt, columns, "after " + keys);
    }
    session.type("\r");
    EXPECT_EQ(session.answers, std::vector<std::string>{"z"});
}

TEST(LineEditor, WideCharactersNearTheRowsEnd) {
    // The prompt's width puts each wide character in turn at the last column.
    for (int promptWidth = 0; promptWidth < 10; ++promptWidth) {
        const std::string prompt(static_cast<std::size_t>(promptWidth), '>');
        for (const std::string& keys :
             {std::string("\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1"),
              "a\xe6\x9d\xb1"
              "b\xe6\x9d\xb1" +
                  home + "\xf0\x9f\x98\x80" + right + right,
              std::string("\t\ta\tb\t") + home + "cd" + endKey + "\t"}) {
            Session session(prompt, 9);
            for (const char key : keys) {
                session.type(std::string(1, key));
                expectShown(session, prompt, 9, "prompt " + prompt + ", keys " + keys);
            }
        }
    }
}

TEST(LineEditor, TabsNearTheRowsEndTakeTheColumnsThatTheTerminalsTabMoves) {
    // The prompt's width puts each Tab in turn near the row's end, in the last column (where it
    // takes none) and in the pending wrap; the screen is checked after each byte, and after each
    // read of the keys typed at once.
    const std::string keyRuns[] = {
        "\t\t\tx\ty\t",
        "abcdefgh\t\tz" + home + "Q" + endKey + backspace + backspace + "\t",
        "a\tb\tc" + left + left + "\t" + right + deleteKey + home + deleteKey + endKey + "d",
        "x\t\t\t" + left + left + left + "\xe6\x9d\xb1" + endKey + "\xcc\x81" + left + right,
        "ab\t\t\tc" + ctrlLeft + ctrlLeft + "\x17" + ctrlRight + "\x0b\t",
        "q\t\t\r" + up + left + "w" + endKey + "\t\x15\t",
        // Deep in a long answer the redraw begins at the character before a change: a mark after
        // a Tab that took no column shows on the cell before the Tab, and its deletion must
        // clear it there.
        std::string(80, 'w') + "a\t\t\xcc\x81\x17",
    };
    for (const int columns : {9, 12, 17}) {
        for (int promptWidth = 0; promptWidth <= columns; ++promptWidth) {
            const std::string prompt(static_cast<std::size_t>(promptWidth), '>');
            for (const std::string& keys : keyRuns) {
                const std::string why = std::to_string(columns) + " columns, prompt " + prompt +
                                        ", keys " + testing::PrintToString(keys);
                Session session(prompt, columns);
                for (const char key : keys) {
                    session.type(std::string(1, key));
                    if (session.answers.empty()) {
                        expectShown(session, prompt, columns, why);
                    }
                }
                Session oneRead(prompt, columns);
                oneRead.writtenByOneRead(keys);
                if (oneRead.answers.empty()) {
                    expectShown(oneRead, prompt, columns, "in one read, " + why);
                }
            }
        }
    }
}

TEST(LineEditor, TabsNearTheRowsEndAfterAResizeAndAfterFg) {
    const std::string prompt(5, '>');
    const std::string typed = "abc\t\t\tdef\tg\t\t";
    for (const int narrower : {16, 12, 9, 7}) {
        Session session(prompt, 17);
        session.type(typed + left + left);
        session.screen.resize(narrower);
        session.editor.resize(narrower);
        session.screen.write(session.editor.output());
        session.editor.output().clear();
        const std::string why = "narrower " + std::to_string(narrower);
        expectShown(session, prompt, narrower, why);
        session.type("\t" + endKey + "\t");
        expectShown(session, prompt, narrower, "then typing, " + why);
        session.screen.write("\r\n[1]+  Stopped\r\n");
        const int firstRow = session.screen.cursorRow();
        session.editor.redrawAfterComingBack();
        session.screen.write(session.editor.output());
        session.editor.output().clear();
        expectShown(session, prompt, narrower, "after fg, " + why, firstRow);
    }
}

TEST(LineEditor, AResizeRedrawsTheAnswer) {
    const std::string prompt = "Enter system name: ";
    // Narrower: the terminal keeps its rows and cuts them.
    for (const int narrower : {30, 19, 10, 7}) {
        Session session(prompt, 40);
        session.type(std::string(50, 'w') + left + left);
        session.screen.resize(narrower);
        session.editor.resize(narrower);
        session.screen.write(session.editor.output());
        session.editor.output().clear();
        expectShown(session, prompt, narrower, "narrower " + std::to_string(narrower));
        session.type("X");
        expectShown(session, prompt, narrower, "then typing");
    }
    // Wider: the rows kept by the terminal are now fewer than the editor counts, so it starts
    // no higher than the prompt's row can be, and nothing above it is touched.
    Session session(prompt, 20);
    session.type(std::string(50, 'w'));
    session.screen.resize(80);
    session.editor.resize(80);
    session.screen.write(session.editor.output());
    session.editor.output().clear();
    expectShown(session, prompt, 80, "wider", 3);
    // An unknown width is 80, and a width of 1 is taken as 2.
    Session unknown(prompt, 0);
    unknown.type(std::string(70, 'u'));
    unknown.editor.resize(1);
    EXPECT_EQ(unknown.editor.output().find("\x1b[J"), 1 + std::string("\x1b[1A").size());
}

TEST(LineEditor, AResizeBeforeTheEditsAreDrawnShowsThem) {
    // The edits of a read, not drawn yet when the width changes: the resize's redraw starts
    // from the row that the drawing shown puts the prompt on, and shows them.
    const std::string prompt = "Enter system name: ";
    for (const int narrower : {30, 19, 10}) {
        Session session(prompt, 40);
        session.type(std::string(50, 'w'));
        for (const char key : left + left + "XY") {
            session.editor.take(key);
        }
        session.screen.resize(narrower);
        session.editor.resize(narrower);
        session.screen.write(session.editor.output());
        session.editor.output().clear();
        EXPECT_EQ(session.editor.text(), std::string(48, 'w') + "XYww");
        expectShown(session, prompt, narrower, "narrower " + std::to_string(narrower));
    }
}

TEST(LineEditor, ARedrawAfterTheTerminalComesBackShowsTheAnswerAsItWas) {
    const std::string prompt = "Option: ";
    Session session(prompt, 10);
    session.type("abcdefghijkl" + left + left);
    // What a shell writes while the program is stopped, and after fg.
    session.screen.write("\r\n[1]+  Stopped\r\nmorvidant\r\n");
    const int firstRow = session.screen.cursorRow();
    session.editor.redrawAfterComingBack();
    session.screen.write(session.editor.output());
    session.editor.output().clear();
    expectShown(session, prompt, 10, "after fg", firstRow);
    session.type("X");
    expectShown(session, prompt, 10, "typing after fg", firstRow);
    session.type("\r");
    EXPECT_EQ(session.answers, std::vector<std::string>{"abcdefghijXkl"});
}

TEST(LineEditor, ADroppedAnswerSkipsItsLineWithoutEchoAndTheNextIsTaken) {
    Session session("> ", 10);
    session.type(std::string(15, 'x'));
    session.editor.dropAnswer();
    EXPECT_TRUE(session.editor.text().empty());
    // Up to its Enter nothing is taken or shown; the Enter moves below what was shown.
    EXPECT_EQ(session.writtenBy("yy" + left + "\x04z\r"), "\r\n");
    EXPECT_EQ(session.answers, std::vector<std::string>{""});
    EXPECT_EQ(session.screen.cursorRow(), 2);
    // CR LF is one Enter still, and the next answer is edited as any; none is in the history.
    session.type("\nab" + left + "X\r" + up + up + "\r");
    EXPECT_EQ(session.answers, (std::vector<std::string>{"", "aXb", "aXb"}));
    // An LF alone ends the line skipped too, as a pasted LF line end does.
    Session pasted("> ", 10);
    pasted.type("xx");
    pasted.editor.dropAnswer();
    pasted.type("yy\nab\r");
    EXPECT_EQ(pasted.answers, (std::vector<std::string>{"", "ab"}));
}

TEST(LineEditor, EnterLeavesTheCursorBelowTheWholeAnswer) {
    for (const std::string& move : {home, std::string(), left, home + right}) {
        Session session("> ", 10);
        session.type(std::string(25, 'x') + move + "\r");
        EXPECT_EQ(session.screen.cursorRow(), 3) << move;
        EXPECT_EQ(session.screen.cursorColumn(), 0) << move;
        // The next answer begins there, after no prompt, unless one is started.
        session.type("next" + left + "N");
        expectShown(session, "", 10, "the next answer", 3);
    }
}

// Keys of every kind, for the random tests: text, marks and bytes that are no UTF-8, the
// editing keys, Ctrl-V, readline's word keys (Alt-b, Alt-f, Alt-d, Alt-Backspace), other
// terminals' forms of the keys, and a string, a mouse report and the Linux console's F1, which
// are dropped whole.
// clang-format off
const std::string anyKeys[] = {
    "a",        "b",        " ",        "\t",       "\xc3\xa9", "\xe6\x9d\xb1", "\xf0\x9f\x98\x80",
    "\xcc\x81", "\xff",     "\xe2\x82", "\x80",     left,       right,          home,
    endKey,     backspace,  deleteKey,  "\x0b",     "\x15",     "\x17",         ctrlLeft,
    ctrlRight,  "\x16\x1b", "\x16\r",   "\xc2\x85", up,         down,           "\x04",
    "\x01",     "\x02",     "\x05",     "\x06",     "\x08",     "\x0e",         "\x10",
    "\x1b" "b", "\x1b" "f", "\x1b" "d", "\x1b\x7f", "\x1bOc",   "\x1bOd",       "\x1bOH",
    "\x1b[4~",  "\x1b]0;t\x07", "\x1b[M !!", "\x1b[[A",
};
// clang-format on

TEST(LineEditor, AnyKeysKeepTheScreenRight) {
    // Random keys of every kind, the screen checked after each. At 9 and 17 columns a tab stop
    // falls on the row's last column.
    const int widths[] = {7, 10, 13, 9, 17};
    std::mt19937 random(20240611);
    for (const int columns : widths) {
        for (int run = 0; run < 20; ++run) {
            const std::string prompt(random() % 12, '>');
            Session session(prompt, columns);
            std::string typed;
            for (int count = 0; count < 60; ++count) {
                const std::string& key = anyKeys[random() % std::size(anyKeys)];
                typed += key;
                session.type(key);
                expectShown(session, prompt, columns, "typed so far: " + typed);
                if (::testing::Test::HasFailure()) {
                    return;
                }
                if (random() % 20 == 0) {
                    session.type("\r");
                    // A new answer on a fresh screen, with the history kept.
                    session.screen = ScreenModel(columns);
                    session.screen.write(prompt);
                    session.editor.startAnswer(prompt, columns);
                }
            }
        }
    }
}

TEST(LineEditor, AnyKeysInReadsOfSeveralKeepTheScreenRight) {
    // Random keys of every kind, typed in reads of one to twelve keys, with a run of letters now
    // and then so that answers grow long; the screen checked after each read.
    const int widths[] = {7, 10, 13, 9, 17};
    std::mt19937 random(20240612);
    for (const int columns : widths) {
        for (int run = 0; run < 20; ++run) {
            const std::string prompt(random() % 12, '>');
            Session session(prompt, columns);
            std::string typed;
            for (int count = 0; count < 40; ++count) {
                std::string read;
                for (int key = random() % 12; key >= 0; --key) {
                    read += random() % 8 == 0 ? std::string(random() % 30, 'w')
                                              : anyKeys[random() % std::size(anyKeys)];
                }
                typed += read + "|";
                session.writtenByOneRead(read);
                expectShown(session, prompt, columns, "read so far, | between reads: " + typed);
                if (::testing::Test::HasFailure()) {
                    return;
                }
                if (random() % 20 == 0) {
                    session.writtenByOneRead("\r");
                    session.screen = ScreenModel(columns);
                    session.screen.write(prompt);
                    session.editor.startAnswer(prompt, columns);
                }
            }
        }
    }
}

} // namespace

TEST(LineEditor, TheWaysPastTheAnswerLeaveItWholeWhereverTheCursorStands) {
    // What follows each way shows as after the line mode's echo of the same answer: just
    // after its end (the next row's start when it fills its last row), or on the row below.
    const struct {
        std::string keys;
        std::string answer;
    } cases[] = {
        {"", ""},
        {"abc" + home, "abc"},
        {std::string(8, 'x'), std::string(8, 'x')},        // the end in the pending wrap
        {std::string(8, 'x') + left, std::string(8, 'x')}, // and the cursor elsewhere
        {std::string(25, 'x') + home, std::string(25, 'x')},
        {std::string(7, 'x') + left + "y", "xxxxxxyx"}, // redrawn to fill its row
        {"abc" + home + right, "abc"},
    };
    for (const auto& row : cases) {
        Session session("> ", 10);
        session.type(row.keys);
        std::string toItsEnd;
        std::string below;
        session.editor.waysPastTheAnswer(toItsEnd, below);
        for (const bool end : {true, false}) {
            ScreenModel screen = session.screen;
            screen.write((end ? toItsEnd : below) + "^C");
            ScreenModel lineMode(10);
            lineMode.write("> " + row.answer + (end ? "" : "\r\n") + "^C");
            EXPECT_EQ(screen.rows(), lineMode.rows())
                << (end ? "to its end: " : "below: ") << row.keys;
        }
    }
}
