#pragma once

#include <cstdio>
#include <streambuf>

// The trip file, "input.txt" in the current directory, as a stream buffer of its bytes, read
// through the C library the same way with every standard library: a read error is an error,
// never the end of the file.
//
// The first read error ends the file where it happens, whether or not a read would fail
// there again: the bytes read before it are handed out, and then every read fails. A read
// that fails partway counts so too: the bytes it brought before the failure were read
// whole and come first, exactly as when the failure had come at the start of the next read.
//
// Owns the open file and closes it when destroyed. Needs no memory beyond the object once
// open: the file is read unbuffered, into the buffer here.
class TripFile : public std::streambuf {
public:
    TripFile() = default;
    TripFile(const TripFile&) = delete;
    TripFile& operator=(const TripFile&) = delete;
    ~TripFile() override;

    // Opens "input.txt", in binary, and makes sure it reads as a file: false when it is
    // missing, cannot be opened, or is something that cannot be read, such as a directory.
    // Memory running out while it is opened comes out as std::bad_alloc, never as a missing
    // file. Call once.
    bool open();

protected:
    // Reads on; a read error, this one's or an earlier one's, is thrown, for the stream to
    // take as its file's read error.
    int_type underflow() override;

private:
    enum class ReadResult { bytes, end, failed };
    // Reads the next bytes into `buffer` and hands them out.
    ReadResult readBuffer();

    std::FILE* file = nullptr; // null until open succeeds
    bool failed = false;       // a read has failed: the file is never read again
    char buffer[4096] = {};
};
