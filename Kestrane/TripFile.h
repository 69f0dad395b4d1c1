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

    // What opening the file found.
    enum class Opening {
        opened,     // the file is open, and its first read brought bytes or its end
        cannotOpen, // missing, not to be opened, or a directory: there is no trip file
        readFailed, // open, but its first read failed: a read error like any later one
    };

    // Opens "input.txt", in binary, and reads its first bytes to make sure it reads as a
    // file. A directory is no file: its open fails (Windows) or its first read fails with
    // EISDIR (POSIX), and either is cannotOpen; any other failure of that read is readFailed,
    // and the file then reads as ended by its error. Memory running out while it is opened
    // comes out as std::bad_alloc, never as a missing file. Call once.
    Opening open();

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
