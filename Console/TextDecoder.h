#pragma once

#include <cstddef>
#include <streambuf>

// The text of an input, a file or a pipe, as its lines are read: its bytes, in UTF-8
// whatever its encoding, so that every rule after it sees the same lines.
//
// The input's first bytes decide the encoding:
// - a UTF-8 byte-order mark (EF BB BF) is dropped, and the bytes after it pass unchanged;
// - a UTF-16 mark (FF FE little-endian, FE FF big-endian) is dropped, and the UTF-16 text
//   after it arrives as UTF-8; an unpaired surrogate, or a last byte that leaves a code unit
//   cut, arrives as U+FFFD;
// - anything else is bytes, passed unchanged, the start of a mark included.
// The mark is decided on as the bytes arrive, in whatever pieces: nothing is ever put back
// into the input, which a pipe or a FIFO could not take.
//
// Reads the input one of its buffers at a time, so that what it read before a read error is
// all passed on before the error comes; the error comes as the input's buffer reports it.
// Needs no memory beyond the object.
class TextDecoder : public std::streambuf {
public:
    // Reads from `input`, which must outlive it.
    explicit TextDecoder(std::streambuf& input) : file(input) {}
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;
    ~TextDecoder() override = default;

protected:
    int_type underflow() override;

private:
    enum class Encoding { undecided, bytes, utf16LittleEndian, utf16BigEndian };

    // Takes the mark, if any, off the start of the file and decides the encoding. Bytes taken
    // that turn out to be no mark wait in `text` as the first bytes to pass on.
    void decideEncoding();
    // Fills `text` from the file in the decided encoding; the number of bytes, 0 at its end.
    std::size_t fillText();
    // Moves at most `size` bytes that the file has at hand into `to`, reading it once when it
    // has none; 0 at its end.
    std::size_t readFile(char* to, std::size_t size);
    // Appends the UTF-8 form of `codePoint` to `text` at `length`.
    void appendUtf8(char32_t codePoint, std::size_t& length);

    std::streambuf& file;
    Encoding encoding = Encoding::undecided;
    std::size_t pendingLength = 0; // bytes in `text` not yet handed out, after the decision

    // UTF-16 only: the bytes read, the first byte of a code unit that a read cut, and a high
    // surrogate waiting for its low half (0 when none waits).
    char raw[4096] = {};
    bool oddByteHeld = false;
    char oddByte = 0;
    char16_t highSurrogate = 0;

    // What is handed out: at most 3 bytes of UTF-8 per UTF-16 unit, plus what the end adds.
    char text[3 * sizeof raw / 2 + 8] = {};
};
