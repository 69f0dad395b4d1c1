// The blocks behind the global allocation functions (AllocationFunctions.cpp) of the programs'
// test twins, never of the programs themselves: they count allocations and live blocks, and
// fail the allocations that the environment asks for.
//
//   FAULT_ALLOCATION=N   fail the N-th allocation (counted from 1)
//   FAULT_MODE=onward    ... and every one after it (default: that one only)
//   FAULT_REPORT=1       at exit, write "faults: A allocations, L live blocks" on stderr
//
// Where FaultyMalloc.cpp replaces the C library's malloc too (FAULTS_IN_MALLOC), every
// allocation of the program, the C and C++ libraries' own included, is counted there, from
// the program's own start-up on; operator new then takes its blocks from malloc like any
// other caller. Elsewhere only operator new counts, from the process's start.
#include "AllocationFunctions.h"
#include "Faults.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Constant-initialised, so that it works for allocations made before main and after it.
struct Faults {
    bool configured = false;
    unsigned long failAt = 0; // 0: fail none
    bool onward = false;
    bool report = false;
    unsigned long allocations = 0;
    long liveBlocks = 0;
};
Faults faults;

void configure() {
    if (faults.configured) {
        return;
    }
    faults.configured = true;
    if (const char* number = std::getenv("FAULT_ALLOCATION")) {
        faults.failAt = std::strtoul(number, nullptr, 10);
    }
    if (const char* mode = std::getenv("FAULT_MODE")) {
        faults.onward = std::strcmp(mode, "onward") == 0;
    }
    faults.report = std::getenv("FAULT_REPORT") != nullptr;
}

} // namespace

bool allocationFails() noexcept {
    configure();
    const unsigned long number = ++faults.allocations;
    return faults.failAt != 0 &&
           (number == faults.failAt || (faults.onward && number > faults.failAt));
}

void startCounting() noexcept {
    faults.allocations = 0;
    faults.liveBlocks = 0;
}

void blockAllocated() noexcept {
    ++faults.liveBlocks;
}

void blockReleased() noexcept {
    --faults.liveBlocks;
}

#ifdef FAULTS_IN_MALLOC

// malloc counts, fails and tracks the block.
void* allocateBlock(std::size_t size) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}

void releaseBlock(void* block) noexcept {
    std::free(block);
}

#else

// A block of `size` bytes, or null for an allocation that is to fail.
void* allocateBlock(std::size_t size) noexcept {
    if (allocationFails()) {
        return nullptr;
    }
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
        blockAllocated();
    }
    return block;
}

void releaseBlock(void* block) noexcept {
    if (block != nullptr) {
        blockReleased();
        std::free(block);
    }
}

#endif

namespace {

// Constructed before every other static object, so destroyed after them all: what it
// counts as live then was never freed. What comes after it, such as the writing of
// coverage data, is the toolchain's, not the program's: its allocations no longer fail.
struct Report {
    Report() = default;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    ~Report() {
        configure();
        faults.failAt = 0;
        if (faults.report) {
            std::fprintf(stderr, "faults: %lu allocations, %ld live blocks\n", faults.allocations,
                         faults.liveBlocks);
        }
    }
};
__attribute__((init_priority(101))) Report report;

} // namespace
