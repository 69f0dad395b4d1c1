#pragma once

// What the tests hold the reading of a cost line to: the stream's own reading, and the C
// library's strtod, where they can be trusted.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

// Whether `a` and `b` are the same double, bit for bit: -0 is not 0.
inline bool sameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The cost that formatted input of a double, in the classic locale, reads from `line`: the
// rule where the streams are libstdc++'s (other libraries' streams read hexadecimal numbers,
// infinities and NaN too).
inline double costByTheStream(const std::string& line) {
    std::istringstream parser(line);
    parser.imbue(std::locale::classic());
    double cost = 0.0;
    parser >> cost;
    return cost;
}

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
