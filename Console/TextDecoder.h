#pragma once

#include "Utf8.h"

#include <cstddef>
#include <streambuf>

// The text of an input, a file or a pipe, as its lines are read: its bytes, in UTF-8
// whatever its encoding, so that every rule after it sees the same lines.
//
// The input's first bytes decide the encoding:
// - a UTF-8 byte-order mark (EF BB BF) is dropped, and the bytes after it pass unchanged;
// - a UTF-32 mark (FF FE 00 00 little-endian, 00 00 FE FF big-endian) is dropped, and the
//   UTF-32 text after it arrives as UTF-8; a surrogate, a value above U+10FFFF, or a last
//   unit that the end cuts arrives as U+FFFD;
// - a UTF-16 mark (FF FE little-endian, when 00 00 does not follow; FE FF big-endian) is
//   dropped, and the UTF-16 text after it arrives as UTF-8; an unpaired surrogate, or a last
//   byte that leaves a code unit cut, arrives as U+FFFD;
// - anything else is bytes, passed unchanged, the start of a mark included.
// FF FE 00 00 could also be UTF-16 that starts with U+0000: it is UTF-32, as Windows' own
// readers take it.
//
// An input of bytes (no mark, or the UTF-8 one) ends at its first Ctrl-Z byte (0x1A), as
// Windows' text mode ends a file, wherever it stands: nothing after it is read, so no read
// error after it counts either. In UTF-16 and UTF-32, U+001A is a character like any other.
//
// The mark is decided on as the bytes arrive, in whatever pieces: nothing is ever put back
// into the input, which a pipe or a FIFO could not take. After FF FE it waits for the next
// two bytes, which tell UTF-16 from UTF-32.
//
// Reads the input one of its buffers at a time, and passes on what a read brought as soon
// as it is whole characters, waiting for more only to complete a mark or a character: what
// it read before a read error is all passed on before the error comes, and a line that a
// pipe has brought is passed on without waiting for the next. The error comes as the
// input's buffer reports it. Needs no memory beyond the object.
class TextDecoder : public std::streambuf {
public:
    // Reads from `input`, which must outlive it.
    explicit TextDecoder(std::streambuf& input) : input(input) {}
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;
    ~TextDecoder() override = default;

    // Whether the text handed out so far came as UTF-8, so that it shows right as UTF-8: true
    // after any mark, and for an input of bytes while they are all valid UTF-8, no character
    // left cut. Tells of the whole input once its end has been read.
    bool isUtf8() const { return markFound || bytesCheck.valid(); }

protected:
    int_type underflow() override;

private:
    enum class Encoding {
        undecided,
        bytes,
        utf16LittleEndian,
        utf16BigEndian,
        utf32LittleEndian,
        utf32BigEndian
    };

    // Takes the mark, if any, off the start of the input and decides the encoding. Bytes
    // taken that turn out to be no mark wait in `text` as the first bytes to pass on, or in
    // `raw` as the start of the first code unit.
    void decideEncoding();
    // Fills `text` from the input in the decided encoding; the number of bytes, 0 at its end.
    std::size_t fillText();
    // The same for an input of bytes: up to its end or its first Ctrl-Z.
    std::size_t fillBytes();
    // Appends the UTF-8 of the whole code units in `raw` to `text` at `length`, and moves the
    // bytes of a cut last unit to the start of `raw`.
    void decodeUnits(std::size_t size, std::size_t& length);
    // Moves at most `size` bytes that the input has at hand into `to`, reading it once when
    // it has none; 0 at its end.
    std::size_t readInput(char* to, std::size_t size);
    // Appends the UTF-8 form of `codePoint` to `text` at `length`.
    void appendUtf8(char32_t codePoint, std::size_t& length);

    std::streambuf& input;
    Encoding encoding = Encoding::undecided;
    bool markFound = false;        // the input began with a byte-order mark
    Utf8Check bytesCheck;          // an input of bytes: all that was handed out of it
    bool ended = false;            // the end or a Ctrl-Z came: the input is not read again
    std::size_t pendingLength = 0; // bytes in `text` not yet handed out, after the decision

    // UTF-16 and UTF-32 only: the bytes read, of which the first `carried` are the start of
    // a code unit that a read cut (fewer than a unit's bytes); and in UTF-16 a high surrogate
    // waiting for its low half (0 when none waits).
    char raw[4096] = {};
    std::size_t carried = 0;
    char16_t highSurrogate = 0;

    // What is handed out: at most 3 bytes of UTF-8 per UTF-16 unit (4 per UTF-32 unit), plus
    // what the end adds.
    char text[3 * sizeof raw / 2 + 8] = {};
};
