// The C library's allocation functions, replaced in the programs' test twins where the C
// library lets a program do so and offers its own under other names (glibc's __libc_*): the
// calls that the C and C++ libraries make themselves, such as the FILE that opening a file
// allocates, come here too. Each allocation is counted and may fail as FaultyAllocator.cpp
// says, but only from the program's own start-up on: what the libraries allocate while they
// start, before it, no program could survive the loss of.
#include "Faults.h"

#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

// Set once the libraries have started; the program's own static objects come after them.
bool started = false;
__attribute__((constructor)) void countFromHere() {
    // Some C++ runtimes (libc++abi) allocate a thread's exception state at its first throw
    // and keep it for the thread's life: part of their start-up, so it happens before.
    try {
        throw 0;
    } catch (int) {
    }
    startCounting();
    started = true;
}

// Counts an allocation once the program has started; true when it is to fail.
bool fails() noexcept {
    if (!started || !allocationFails()) {
        return false;
    }
    errno = ENOMEM;
    return true;
}

void* tracked(void* block) noexcept {
    if (block != nullptr) {
        blockAllocated();
    }
    return block;
}

} // namespace

extern "C" {

void* malloc(std::size_t size) {
    return fails() ? nullptr : tracked(__libc_malloc(size));
}

void* calloc(std::size_t count, std::size_t size) {
    return fails() ? nullptr : tracked(__libc_calloc(count, size));
}

void* realloc(void* block, std::size_t size) {
    if (block == nullptr) {
        return malloc(size);
    }
    if (size == 0) {
        blockReleased();
        __libc_free(block);
        return nullptr;
    }
    // A failed realloc leaves the block as it was.
    return fails() ? nullptr : __libc_realloc(block, size);
}

void free(void* block) {
    if (block != nullptr) {
        blockReleased();
        __libc_free(block);
    }
}

void* memalign(std::size_t alignment, std::size_t size) {
    return fails() ? nullptr : tracked(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    void* aligned = memalign(alignment, size);
    if (aligned == nullptr) {
        return ENOMEM;
    }
    *block = aligned;
    return 0;
}

void* valloc(std::size_t size) {
    return memalign(4096, size);
}

void* pvalloc(std::size_t size) {
    return memalign(4096, (size + 4095) / 4096 * 4096);
}

} // extern "C"
