#pragma once

#include <istream>
#include <streambuf>

// Standard input as a stream, read through StandardStreams.h as it comes: a line typed at a
// console is there as soon as it is typed.
//
// A failing read makes the stream's read fail the way a file's read error does (badbit, or
// the exception when badbit is among the stream's exceptions); failureReason then tells
// why. Needs no memory. One at a time per process.
class ConsoleInput : private std::streambuf {
public:
    ConsoleInput();
    ConsoleInput(const ConsoleInput&) = delete;
    ConsoleInput& operator=(const ConsoleInput&) = delete;
    ~ConsoleInput() override = default;

    std::istream& stream() { return in; }

    // Why reading failed, in a few words; null while nothing has failed.
    const char* failureReason() const { return reason; }

private:
    int_type underflow() override;

    char buffer[4096] = {};
    const char* reason = nullptr; // set by the last read that failed
    std::istream in;
};
