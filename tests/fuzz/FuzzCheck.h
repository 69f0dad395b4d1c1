#pragma once

// A fuzz target's check. A failed one names itself, and where it stands, on standard error
// before it aborts: the fuzzer keeps the input, and the replay's log, which names each input
// before it runs, then says which check that input failed.

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void failFuzzCheck(const char* check, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, check);
    std::fflush(stderr);
    std::abort();
}

// The condition's own text is the check's name, which only a macro can give.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage)
#define FUZZ_REQUIRE(condition)                                                                    \
    ((condition) ? static_cast<void>(0) : failFuzzCheck(#condition, __FILE__, __LINE__))
