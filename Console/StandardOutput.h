#pragma once

#include <ostream>
#include <streambuf>

// Standard output as a stream, written through StandardStreams.h, which at a terminal or a
// console shows each control in a visible form. Every flush writes out what has been
// buffered; a full buffer is written out too.
//
// Once a write has failed, the rest is dropped: the stream goes bad and stays so, and
// failureReason tells why. Needs no memory, so that it can still report memory running out.
// One at a time per process.
class StandardOutput : private std::streambuf {
public:
    StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;
    // Writes out what is still buffered.
    ~StandardOutput() override;

    std::ostream& stream() { return out; }

    // Writes out what is buffered. False when this or any earlier write has failed.
    bool flush();

    // Why writing failed, in a few words; null while nothing has failed.
    const char* failureReason() const { return reason; }

private:
    int_type overflow(int_type byte) override;
    int sync() override;
    void writeBuffered();

    char buffer[4096] = {};
    const char* reason = nullptr; // set once, by the first write that fails
    std::ostream out;
};
