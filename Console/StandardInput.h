#pragma once

#include "TextDecoder.h"

#include <istream>
#include <streambuf>

// Standard input as a stream, read through StandardStreams.h as it comes: a line typed at a
// console is there as soon as it is typed.
//
// At a console or terminal the text passes as the platform gives it (UTF-8 at a Windows
// console). Any other standard input, a file or a pipe, is read through a TextDecoder as a
// file is: a UTF-8 mark at its start is dropped, UTF-16 and UTF-32 with a mark arrive as
// UTF-8, and without one its bytes stay bytes, up to a Ctrl-Z byte, which ends it.
//
// A failing read makes the stream's read fail the way a file's read error does (badbit, or
// the exception when badbit is among the stream's exceptions); failureReason then tells
// why. Needs no memory. One at a time per process.
class StandardInput : private std::streambuf {
public:
    StandardInput();
    StandardInput(const StandardInput&) = delete;
    StandardInput& operator=(const StandardInput&) = delete;
    ~StandardInput() override = default;

    std::istream& stream() { return in; }

    // Why reading failed, in a few words; null while nothing has failed.
    const char* failureReason() const { return reason; }

private:
    int_type underflow() override;

    char buffer[4096] = {};
    const char* reason = nullptr; // set by the last read that failed
    TextDecoder text;             // over the bytes here; read only when no console is
    std::istream in;              // reads `text`, or at a console the bytes here
};
