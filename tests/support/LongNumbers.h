#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>

// Whether this C library's strtod reads numbers of hundreds of thousands of digits right.
// glibc's does; MinGW's runtime does not. The streams of libstdc++ read through strtod, so
// where it cannot, neither can the stream, and on lines longer than longNumberLength the
// tests check the cost reader against its own rule alone.
inline bool strtodReadsLongNumbers() {
    static const bool reads = [] {
        const std::string number = "1" + std::string(200000, '0') + "e-200000";
        return std::strtod(number.c_str(), nullptr) == 1.0;
    }();
    return reads;
}

constexpr std::size_t longNumberLength = 10000;

// Whether the C library's strtod, and the stream over it, can be trusted with `line`.
inline bool strtodReads(const std::string& line) {
    return line.size() <= longNumberLength || strtodReadsLongNumbers();
}
