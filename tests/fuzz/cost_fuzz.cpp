// A cost line, made of arbitrary bytes, through both readings of the cost reader. Long runs
// of one byte, which lines of hundreds of kilobytes are made of, are written short: a NUL byte
// followed by a count k stands for k × 1,024 more copies of the byte before it. So the fuzzer
// reaches lines of any length in a few bytes of input.
//
// Both readings must agree on every line. Where the streams are libstdc++'s (the rule) they
// must give what the stream's formatted input of a double gives. With every library, a line
// that is just a plain number (blanks, a sign, digits with at most one point, an exponent) must
// give what the C library's strtod makes of the whole of it, an infinity taken as the largest
// double: a reference that needs no stream. (Both references read through the C library's
// strtod; where it cannot read the longest lines, such as MinGW's, those are left to the
// first check.)
#include "CostLine.h"
#include "CostLineByStrtod.h"

#include "CostReferences.h"
#include "FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr std::size_t runUnit = 1024;
// Keeps each run of the target quick: a few megabytes of line at most.
constexpr std::size_t longestLine = 4 * 1024 * 1024;

// The line that `data` writes short, as described above.
std::string expanded(const std::uint8_t* data, std::size_t size) {
    std::string line;
    for (std::size_t at = 0; at < size && line.size() < longestLine; ++at) {
        if (data[at] == 0 && at + 1 < size && !line.empty()) {
            const std::size_t copies = std::size_t{data[at + 1]} * runUnit;
            line.append(std::min(copies, longestLine - line.size()), line.back());
            ++at;
        } else {
            line += static_cast<char>(data[at]);
        }
    }
    return line;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `line` is blanks and then a plain number and nothing else: digits and at most one
// point, with a digit among them, then perhaps an exponent with at least one digit.
bool isPlainNumber(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) {
        return false;
    }
    if (line[at] == '+' || line[at] == '-') {
        ++at;
    }
    bool digitSeen = false;
    bool pointSeen = false;
    for (; at < line.size() && (isDigit(line[at]) || (line[at] == '.' && !pointSeen)); ++at) {
        digitSeen = digitSeen || isDigit(line[at]);
        pointSeen = pointSeen || line[at] == '.';
    }
    if (!digitSeen) {
        return false;
    }
    if (at < line.size() && (line[at] == 'e' || line[at] == 'E')) {
        ++at;
        if (at < line.size() && (line[at] == '+' || line[at] == '-')) {
            ++at;
        }
        const std::size_t exponentStart = at;
        while (at < line.size() && isDigit(line[at])) {
            ++at;
        }
        if (at == exponentStart) {
            return false;
        }
    }
    return at == line.size();
}

double byStrtodWhole(const std::string& line) {
    const double value = std::strtod(line.c_str(), nullptr);
    const double largest = std::numeric_limits<double>::max();
    return std::isinf(value) ? std::copysign(largest, value) : value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line = expanded(data, size);
    const double cost = readCost(line);
    FUZZ_REQUIRE(sameDouble(cost, readCostByStrtod(line)));
    if (!strtodReads(line)) {
        return 0; // the references below read through this C library's strtod
    }
#if defined(__GLIBCXX__)
    FUZZ_REQUIRE(sameDouble(cost, costByTheStream(line)));
#endif
    if (isPlainNumber(line)) {
        FUZZ_REQUIRE(sameDouble(cost, byStrtodWhole(line)));
    }
    return 0;
}
