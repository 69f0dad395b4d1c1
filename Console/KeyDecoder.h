#pragma once

#include "TerminalKeys.h"

#include <cstddef>
#include <string_view>

// Turns the bytes typed at a terminal into a line editor's keys, one byte at a time. It reads
// and writes no terminal, needs no memory, and its state is a few bytes, copied freely.
// Portable: nothing here knows the platform.
//
// - A byte of 20 to 7E or 80 to FF is text, and so is Tab; the editor joins text bytes into
//   characters.
// - Every other key is a row of `keyBindings` below, each bound once.
// - The terminal's own keys (setTerminalKeys()) come before the table and before text: erase
//   is Backspace, kill Ctrl-U, werase Ctrl-W and lnext Ctrl-V, as in the terminal's line
//   mode, whatever key they are (after stty lnext ^P, Ctrl-P is no Up). Outside a sequence
//   only: the bytes of a sequence, and the byte after lnext, are what they are there.
// - ESC begins an escape sequence: ESC [ then parameter bytes (30 to 3F), intermediate bytes
//   (20 to 2F) and a final byte (40 to 7E); or ESC O then a final byte. ESC [ 1 and a letter
//   is the letter's key (ESC [ 1 A is Up). ESC then another byte of 30 to 7E (what Alt and a
//   key sends), or ESC, intermediate bytes and such a final byte, is a sequence too.
// - A sequence that is no row of the table (bracketed paste's ESC [ 200 ~ and ESC [ 201 ~
//   among them, and every Alt key but the table's) is dropped whole. A byte that can continue
//   no sequence ends it: the sequence so far is dropped and the byte is taken afresh. ESC then
//   any other byte (a control, a byte above 7F) drops the ESC only, so ESC ESC drops the first.
// - Dropped whole too, each byte as it comes:
//   - OSC, DCS, SOS, PM and APC strings: ESC ], ESC P, ESC X, ESC ^ or ESC _, any bytes, and
//     BEL or ESC \. An ESC inside one that no \ follows ends it and begins a sequence.
//   - the Linux console's F1 to F5, ESC [ [ A to ESC [ [ E (ESC [ [ and a final byte);
//   - an X10 mouse report, ESC [ M and exactly three bytes, whatever they are.
// - Ctrl-V then any byte gives that byte as it is (`literal`).
// - Every other control byte (NUL, Ctrl-C if it ever comes, Ctrl-G, ...) is dropped.
// - A key sends its sequence in one burst, and a terminal its strings and reports: the caller
//   that finds the bytes so far ending inside one (inSequence()), and no more coming for a
//   short while, ends it (endSequence()). So a lone Esc followed much later by a key drops the
//   Esc only, and a string or a report cut short never takes the keys typed after it: they are
//   taken afresh (and the rest of a cut string, should it come later, is text).
class KeyDecoder {
public:
    // What a byte taken does.
    enum class Action {
        none,           // nothing yet (a sequence goes on), or dropped
        text,           // the byte is text to insert
        literal,        // the byte, taken after Ctrl-V, to insert as it is
        quotedInsert,   // the next byte is taken as it is
        left,           // a character back
        right,          // a character on
        wordLeft,       // to the start of the word before the cursor (words between blanks)
        wordRight,      // to the end of the word after the cursor
        home,           // to the start
        end,            // to the end
        deleteBackward, // the character before the cursor
        deleteForward,  // the character under the cursor
        deleteOrEnd,    // the character under the cursor; on an empty answer, the input ends
        killToEnd,      // from the cursor to the end
        killToStart,    // from the start to the cursor
        killWordBefore, // the word before the cursor and the blanks after it
        // readline's word keys, whose words are runs of letters and digits (and of bytes
        // above 7F, the characters beyond ASCII):
        backwardWord,     // to the start of the word before the cursor
        forwardWord,      // to the end of the word after the cursor
        killWord,         // from the cursor to the end of the word after it
        backwardKillWord, // from the start of the word before the cursor to it
        historyUp,        // the answer before in the history
        historyDown,      // the answer after in the history
        enter,            // the answer ends
    };

    struct Binding {
        std::string_view keys;
        Action action;
    };

    // Binds the terminal's keys from now on, in place of those bound before.
    void setTerminalKeys(const TerminalKeys& keys);

    // Drops any sequence begun: the next byte is taken afresh.
    void reset() { state = State::ground; }

    // Whether `byte`, taken now, would be text: taking it changes nothing then.
    bool takesAsText(unsigned char byte) const {
        return state == State::ground && byte >= 0x20 && byte != 0x7F &&
               !(printableTerminalKey && terminalKeyAction(byte) != Action::none);
    }

    // Takes one byte typed and says what it does.
    Action take(unsigned char byte);

    // Whether the bytes taken so far end inside an escape sequence, which a key sends in one
    // burst. Ctrl-V's wait for its byte is none: it waits however long.
    bool inSequence() const;
    // Ends the escape sequence begun, whose rest never came: it is dropped. Nothing after
    // Ctrl-V, or when no sequence is begun.
    void endSequence();

    // Whether the next byte is given as it is, whatever it is (after Ctrl-V).
    bool takesNextByteAsIs() const { return state == State::literalNext; }

private:
    enum class State : unsigned char {
        ground,
        escape,
        escapeIntermediate, // ESC and bytes of 20 to 2F, waiting for the final byte
        controlSequence,    // ESC [ and its parameters so far
        singleShift,        // ESC O and its parameters so far
        string,             // inside an OSC, DCS, SOS, PM or APC string
        stringEscape,       // ESC inside a string: \ ends it
        linuxKey,           // ESC [ [, waiting for the final byte
        mouseReport,        // ESC [ M, waiting for `reportLeft` more bytes
        literalNext,
    };

    Action takeGround(unsigned char byte);
    // What `byte` does as one of the terminal's keys: `none` when it is none of them.
    Action terminalKeyAction(unsigned char byte) const;
    // Takes a byte inside an escape sequence; false when the byte can continue none, which
    // ends the sequence, dropped, and is then to be taken afresh.
    bool takeSequenceByte(unsigned char byte, Action& action);
    Action finish(char final);
    void beginEscape();

    State state = State::ground;
    // The sequence so far from its ESC, when it is short enough to be a key.
    char collected[12] = {};
    std::size_t collectedLength = 0;
    bool unknownSequence = false; // an intermediate byte or too many parameters came
    unsigned char reportLeft = 0;
    TerminalKeys terminal;
    bool printableTerminalKey = false; // one of `terminal` is a byte that would be text
};

// Every key, bound once: the bytes that terminals send for it, and what it does.
// clang-format off
inline constexpr KeyDecoder::Binding keyBindings[] = {
    {"\x01",      KeyDecoder::Action::home},             // Ctrl-A
    {"\x02",      KeyDecoder::Action::left},             // Ctrl-B
    {"\x04",      KeyDecoder::Action::deleteOrEnd},      // Ctrl-D
    {"\x05",      KeyDecoder::Action::end},              // Ctrl-E
    {"\x06",      KeyDecoder::Action::right},            // Ctrl-F
    {"\x08",      KeyDecoder::Action::deleteBackward},   // Ctrl-H, Backspace on some terminals
    {"\t",        KeyDecoder::Action::text},             // Tab
    {"\n",        KeyDecoder::Action::enter},            // LF, Ctrl-J
    {"\x0b",      KeyDecoder::Action::killToEnd},        // Ctrl-K
    {"\r",        KeyDecoder::Action::enter},            // CR, Enter
    {"\x0e",      KeyDecoder::Action::historyDown},      // Ctrl-N
    {"\x10",      KeyDecoder::Action::historyUp},        // Ctrl-P
    {"\x15",      KeyDecoder::Action::killToStart},      // Ctrl-U
    {"\x16",      KeyDecoder::Action::quotedInsert},     // Ctrl-V
    {"\x17",      KeyDecoder::Action::killWordBefore},   // Ctrl-W
    {"\x7f",      KeyDecoder::Action::deleteBackward},   // DEL, Backspace
    {"\x1b[A",    KeyDecoder::Action::historyUp},        // Up
    {"\x1bOA",    KeyDecoder::Action::historyUp},        // Up, application mode
    {"\x1b[B",    KeyDecoder::Action::historyDown},      // Down
    {"\x1bOB",    KeyDecoder::Action::historyDown},      // Down, application mode
    {"\x1b[C",    KeyDecoder::Action::right},            // Right
    {"\x1bOC",    KeyDecoder::Action::right},            // Right, application mode
    {"\x1b[D",    KeyDecoder::Action::left},             // Left
    {"\x1bOD",    KeyDecoder::Action::left},             // Left, application mode
    {"\x1b[1;5C", KeyDecoder::Action::wordRight},        // Ctrl-Right
    {"\x1bOc",    KeyDecoder::Action::wordRight},        // Ctrl-Right (rxvt)
    {"\x1b[1;5D", KeyDecoder::Action::wordLeft},         // Ctrl-Left
    {"\x1bOd",    KeyDecoder::Action::wordLeft},         // Ctrl-Left (rxvt)
    {"\x1b[H",    KeyDecoder::Action::home},             // Home
    {"\x1bOH",    KeyDecoder::Action::home},             // Home, application mode
    {"\x1b[1~",   KeyDecoder::Action::home},             // Home (the Linux console, screen, tmux)
    {"\x1b[7~",   KeyDecoder::Action::home},             // Home (rxvt)
    {"\x1b[F",    KeyDecoder::Action::end},              // End
    {"\x1bOF",    KeyDecoder::Action::end},              // End, application mode
    {"\x1b[4~",   KeyDecoder::Action::end},              // End (the Linux console, screen, tmux)
    {"\x1b[8~",   KeyDecoder::Action::end},              // End (rxvt)
    {"\x1b[3~",   KeyDecoder::Action::deleteForward},    // Delete
    {"\x1b" "b",  KeyDecoder::Action::backwardWord},     // Alt-b
    {"\x1b" "B",  KeyDecoder::Action::backwardWord},     // Alt-Shift-b
    {"\x1b" "f",  KeyDecoder::Action::forwardWord},      // Alt-f
    {"\x1b" "F",  KeyDecoder::Action::forwardWord},      // Alt-Shift-f
    {"\x1b" "d",  KeyDecoder::Action::killWord},         // Alt-d
    {"\x1b" "D",  KeyDecoder::Action::killWord},         // Alt-Shift-d
    {"\x1b\x7f",  KeyDecoder::Action::backwardKillWord}, // Alt-Backspace
    {"\x1b\x08",  KeyDecoder::Action::backwardKillWord}, // Alt-Backspace where it sends Ctrl-H
};
// clang-format on
