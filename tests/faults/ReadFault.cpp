// Preloaded into a dynamically linked program (LD_PRELOAD), makes its input fail part of the
// way through, as a failing disk or terminal does: once READ_FAULT_AFTER bytes have been
// read, every further read fails with EIO. It fails the files that the program opens, read
// with read() or the C library's fread() (whose error indicator ferror() then shows), and
// leaves standard input, output and error alone; with READ_FAULT_INPUT=standard it fails
// standard input instead, and leaves the files alone.
//
// With READ_FAULT_MODE=once the error does not repeat: only the read that would deliver the
// byte at READ_FAULT_AFTER fails, and every read after it succeeds again, from that byte on.
// A read() that would pass that byte is cut short just before it, so that the next one
// fails. An fread() that would pass it fails as the C library's does when its own read
// fails partway: it returns the bytes read before the failure, with the error indicator set
// (and left set, as the C library leaves it until clearerr).
//
// With READ_FAULT_MODE=after-end the input is whole: every read succeeds up to its end, and
// only a read made after one that met the end fails, as a device may fail once it has said
// that it has no more. READ_FAULT_AFTER is not read then.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using ReadFunction = ssize_t (*)(int, void*, std::size_t);

std::size_t bytesLeft() {
    static const std::size_t left = [] {
        const char* after = std::getenv("READ_FAULT_AFTER");
        return after != nullptr ? static_cast<std::size_t>(std::strtoul(after, nullptr, 10))
                                : static_cast<std::size_t>(-1);
    }();
    return left;
}

// Whether the environment variable `name` is set to `value`.
bool environmentSays(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set != nullptr && std::strcmp(set, value) == 0;
}

bool failsStandardInput() {
    static const bool standard = environmentSays("READ_FAULT_INPUT", "standard");
    return standard;
}

bool failsOnce() {
    static const bool once = environmentSays("READ_FAULT_MODE", "once");
    return once;
}

bool failsAfterEnd() {
    static const bool afterEnd = environmentSays("READ_FAULT_MODE", "after-end");
    return afterEnd;
}

using FreadFunction = std::size_t (*)(void*, std::size_t, std::size_t, std::FILE*);
using FerrorFunction = int (*)(std::FILE*);

bool fails(int descriptor) {
    return failsStandardInput() ? descriptor == STDIN_FILENO : descriptor > STDERR_FILENO;
}

// What the failing inputs have delivered, all together.
std::size_t delivered = 0;
// The stream whose read failed last, for ferror to tell.
std::FILE* failedStream = nullptr;
// In the once mode: the one failure has happened, and reads pass from now on.
bool failedOnce = false;
// In the after-end mode: a read has met the end, so the next one fails.
bool endMet = false;

// Whether reads still stop at the fault: always, unless it was to happen once and has.
bool faultAhead() {
    return !(failsOnce() && failedOnce);
}

// Counts a failure that happens now.
void fail() {
    failedOnce = true;
    errno = EIO;
}

} // namespace

extern "C" std::size_t fread(void* buffer, std::size_t size, std::size_t count, std::FILE* stream) {
    static const auto realFread = reinterpret_cast<FreadFunction>(dlsym(RTLD_NEXT, "fread"));
    if (size != 1 || !fails(fileno(stream)) || !faultAhead()) {
        return realFread(buffer, size, count, stream);
    }
    if (failsAfterEnd()) {
        if (endMet) {
            failedStream = stream;
            fail();
            return 0;
        }
        const std::size_t got = realFread(buffer, 1, count, stream);
        endMet = got < count && std::feof(stream) != 0;
        return got;
    }
    const std::size_t left = bytesLeft() - delivered;
    if (left == 0) {
        failedStream = stream;
        fail();
        return 0;
    }
    const std::size_t got = realFread(buffer, 1, count < left ? count : left, stream);
    delivered += got;
    if (failsOnce() && count > left && got == left) {
        // The bytes before the fault, and the failure of the read that would go on past it.
        failedStream = stream;
        fail();
    }
    return got;
}

extern "C" int ferror(std::FILE* stream) {
    static const auto realFerror = reinterpret_cast<FerrorFunction>(dlsym(RTLD_NEXT, "ferror"));
    return stream == failedStream ? 1 : realFerror(stream);
}

extern "C" ssize_t read(int descriptor, void* buffer, std::size_t count) {
    static const auto realRead = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
    if (!fails(descriptor) || !faultAhead()) {
        return realRead(descriptor, buffer, count);
    }
    if (failsAfterEnd()) {
        if (endMet) {
            fail();
            return -1;
        }
        const ssize_t got = realRead(descriptor, buffer, count);
        endMet = got == 0 && count > 0;
        return got;
    }
    const std::size_t left = bytesLeft() - delivered;
    if (left == 0) {
        fail();
        return -1;
    }
    const ssize_t got = realRead(descriptor, buffer, count < left ? count : left);
    if (got > 0) {
        delivered += static_cast<std::size_t>(got);
    }
    return got;
}
