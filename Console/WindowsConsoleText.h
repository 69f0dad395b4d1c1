#pragma once

#include <cstddef>
#include <string_view>

// How the bytes that a program writes are shown on a console that takes text rather than
// bytes (the Windows console): each line that is valid UTF-8 as UTF-8, and any other line as
// text in the ANSI code page, which is what older files and programs hold.
//
// A program that knows the encoding of all it will write (Kestrane, once it has read its
// file) can have every byte shown in that one encoding instead, by showAllAs.
//
// Writes may cut a line, or a character, anywhere. A character cut at the end of a write is
// held back until the rest of it comes, in UTF-8 and in a double-byte ANSI code page alike;
// a line found invalid is shown as ANSI from that point to its end. Runs are converted in
// pieces, which pieceLength cuts between characters too. A lead byte that the next byte
// cannot end (a name in another code page) is a character alone. Needs no memory beyond
// the object.

// The text encoding that a run of bytes is shown in.
enum class TextEncoding { utf8, ansi };

// A run of bytes to show in one encoding.
struct TextRun {
    std::string_view bytes;
    TextEncoding encoding = TextEncoding::utf8;
};

// Whether `byte` begins a two-byte character in the ANSI code page (IsDBCSLeadByteEx on
// Windows); null for a code page of single bytes, such as 1252.
using LeadBytePredicate = bool (*)(unsigned char byte);

class WindowsConsoleText {
public:
    explicit WindowsConsoleText(LeadBytePredicate ansiLeadByte = nullptr)
        : ansiLeadByte(ansiLeadByte) {}
    WindowsConsoleText(const WindowsConsoleText&) = delete;
    WindowsConsoleText& operator=(const WindowsConsoleText&) = delete;

    // From now on shows every byte in `encoding`, whatever its line holds: in UTF-8, a byte
    // that begins no character is shown (as U+FFFD) where it stands. A character cut at the
    // end of a write is still held back.
    void showAllAs(TextEncoding encoding);

    // Starts on the bytes of one write. They must stay valid, and unchanged, until nextRun
    // has returned false.
    void feed(std::string_view bytes);

    // The next run of the fed bytes to show, in order. False once the rest has been given
    // out or is held back as the start of a cut character. A run may point into this
    // object: show it before the next call.
    bool nextRun(TextRun& run);

    // For when no more writes will come: the held start of a cut character, if any, as a
    // run of its own (ANSI, since it never became a character).
    bool releaseHeld(TextRun& run);

    // How much of the start of `run` to convert in one piece: at most `limit` bytes (at
    // least 4), ending between two characters of its encoding. At least 1 while the run
    // holds anything; all of it when it fits, unless it holds a lead byte of a double-byte
    // ANSI code page that the byte after it cannot end: such a byte ends its piece, so that
    // the conversion never takes a comma or a line end into a character.
    std::size_t pieceLength(TextRun run, std::size_t limit) const;

private:
    // Where, from the start of `bytes`, the valid UTF-8 ends: at the first byte that does not
    // belong to a valid character, or before a character that `bytes` cuts off at its end.
    // `cut` tells which of the two it is.
    static std::size_t validPrefix(std::string_view bytes, bool& cut);

    // What the ANSI character at the start of some bytes is, as the code page's lead bytes
    // and ansiSecondByte read it.
    enum class AnsiCharacter {
        single,   // a byte that is a character alone
        pair,     // a lead byte and the byte that ends it
        loneLead, // a lead byte that the byte after it cannot end: a character alone
        cut,      // a lead byte that the bytes end at: its second byte may be yet to come
    };
    AnsiCharacter ansiCharacterAt(std::string_view bytes) const;

    // The length of the longest start of `bytes` that holds whole ANSI characters: all of
    // `bytes` but a cut last character. `bytes` must begin at a character.
    std::size_t wholeAnsiLength(std::string_view bytes) const;

    // pieceLength for a run of ANSI text in a double-byte code page.
    std::size_t ansiPieceLength(std::string_view bytes, std::size_t limit) const;

    // What became of a segment that nextRun tried as UTF-8.
    enum class Taken {
        run,     // a run of UTF-8 is given out
        nothing, // the segment is the start of a cut character, now held
        notUtf8, // it holds an invalid byte: its line is ANSI from here
    };

    // nextRun's steps. Each takes what it gives out or holds off the front of `pending`.
    // Completes the held lead byte of a two-byte ANSI character with the first pending byte.
    bool finishHeldAnsi(TextRun& run);
    // Completes the held start of a UTF-8 character, or finds it still cut, or no character.
    bool finishHeldUtf8(TextRun& run);
    // The held bytes, found to be no UTF-8 (they are in `joined`), as ANSI.
    bool takeHeldAsAnsi(TextRun& run);
    // `segment`, the front of `pending` up to its first line end, as UTF-8 while it is valid.
    Taken takeUtf8(std::string_view segment, TextRun& run);
    // `segment` as ANSI, holding the lead byte of a character that the write cuts at its end.
    bool takeAnsi(std::string_view segment, TextRun& run);

    // The only changes of what is held: `lead`, the lead byte of a two-byte ANSI character;
    // `start`, 1 to 3 bytes that begin a valid UTF-8 sequence; nothing.
    void holdAnsiLead(char lead);
    void holdUtf8Start(std::string_view start);
    void dropHeld();

    // Which encoding each run is shown in.
    enum class Rule {
        byLine,  // UTF-8 while a line is valid UTF-8, else ANSI to its end
        allUtf8, // every byte as UTF-8
        allAnsi, // every byte as ANSI
    };

    LeadBytePredicate ansiLeadByte; // null for a code page of single bytes
    Rule rule = Rule::byLine;

    // The rest of the write being fed: neither given out nor held yet. Points into the
    // caller's bytes.
    std::string_view pending;
    // By line: true from the first byte of a line that is not UTF-8 until that line's LF has
    // been given out; false at the start of every line, and whenever UTF-8 bytes are held.
    // With every byte as ANSI, always true; as UTF-8, always false.
    bool lineIsAnsi = false;
    // The start of a character that a write cut at its end, to be completed by the bytes
    // after it: heldCount bytes, 0 when nothing is held. When heldIsAnsi, exactly one byte,
    // the lead byte of a two-byte ANSI character; otherwise 1 to 3 bytes that begin a valid
    // UTF-8 sequence. Held bytes come before every pending byte, and nextRun gives them out
    // first. `pending` is empty while they wait for the next write, but for one case: held
    // UTF-8 bytes that the next write shows to be no UTF-8 go out as ANSI, and the last of
    // them may stay held as an ANSI lead byte, whose second byte is the first pending one.
    char held[4] = {};
    std::size_t heldCount = 0;
    bool heldIsAnsi = false;
    // A run made of held bytes (and what completes them), valid until the next call.
    char joined[4] = {};
};
