#include "TripFile.h"

#include <cerrno>
#include <exception>
#include <iterator>
#include <new>

namespace {

// What a failed read throws, for the stream to catch; carries nothing, so needs no memory.
struct ReadFailure : std::exception {};

} // namespace

TripFile::~TripFile() {
    if (file != nullptr) {
        std::fclose(file);
    }
}

TripFile::Opening TripFile::open() {
    errno = 0;
    // Binary, so that the file reads byte for byte the same on every platform; the line
    // reader takes CR LF apart itself.
    file = std::fopen("input.txt", "rb");
    if (file == nullptr) {
        // The C library says when it is memory, not the file, that is missing.
        if (errno == ENOMEM) {
            throw std::bad_alloc();
        }
        return Opening::cannotOpen;
    }
    // Unbuffered: the reads go straight into `buffer`, and the C library needs no memory
    // for a buffer of its own.
    std::setvbuf(file, nullptr, _IONBF, 0);
    errno = 0;
    if (readBuffer() != ReadResult::failed) {
        return Opening::opened;
    }
    // Opening a directory succeeds on POSIX; its first read is what fails, and says why.
    // Any other failure there is the disk's or the device's: the file is there, and unread.
    return errno == EISDIR ? Opening::cannotOpen : Opening::readFailed;
}

TripFile::ReadResult TripFile::readBuffer() {
    if (failed) {
        return ReadResult::failed;
    }
    // Once a read has met the end, the trip is whole: reading again would only give a failing
    // device a chance to spoil what was already read in full.
    if (std::feof(file) != 0) {
        return ReadResult::end;
    }
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
    // A read that fails partway returns what it read before the failure, with the error
    // indicator set; and the next fread would read on past the failure as if none had been.
    // So the failure is kept here: its bytes go out, and the next read is the failure.
    failed = std::ferror(file) != 0;
    if (got == 0) {
        return failed ? ReadResult::failed : ReadResult::end;
    }
    setg(std::begin(buffer), std::begin(buffer), std::begin(buffer) + got);
    return ReadResult::bytes;
}

TripFile::int_type TripFile::underflow() {
    switch (readBuffer()) {
    case ReadResult::bytes:
        return traits_type::to_int_type(buffer[0]);
    case ReadResult::end:
        return traits_type::eof();
    case ReadResult::failed:
        break;
    }
    throw ReadFailure();
}
