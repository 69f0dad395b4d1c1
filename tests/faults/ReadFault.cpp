// Preloaded into a dynamically linked program (LD_PRELOAD), makes the files it reads fail
// part of the way through, as a failing disk does: once READ_FAULT_AFTER bytes have been
// read from descriptors other than the standard ones, every further read of them fails
// with EIO. Standard input, output and error are left alone.
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using ReadFunction = ssize_t (*)(int, void*, std::size_t);

std::size_t bytesLeft() {
    static std::size_t left = [] {
        const char* after = std::getenv("READ_FAULT_AFTER");
        return after != nullptr ? static_cast<std::size_t>(std::strtoul(after, nullptr, 10))
                                : static_cast<std::size_t>(-1);
    }();
    return left;
}

} // namespace

extern "C" ssize_t read(int descriptor, void* buffer, std::size_t count) {
    static const auto realRead = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
    if (descriptor <= STDERR_FILENO) {
        return realRead(descriptor, buffer, count);
    }
    static std::size_t delivered = 0;
    const std::size_t left = bytesLeft() - delivered;
    if (left == 0) {
        errno = EIO;
        return -1;
    }
    const ssize_t got = realRead(descriptor, buffer, count < left ? count : left);
    if (got > 0) {
        delivered += static_cast<std::size_t>(got);
    }
    return got;
}
