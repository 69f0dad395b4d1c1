#include "CostLine.h"
#include "CostLineByStrtod.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <system_error>

namespace {

bool isStreamSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSign(char c) {
    return c == '+' || c == '-';
}

// The characters that formatted input of a double takes from the start of `text` for its
// number: an optional sign, then digits with at most one decimal point before any exponent,
// and an exponent (e or E, an optional sign, digits) once a digit has been seen.
std::string_view numberAtStart(std::string_view text) {
    std::size_t end = 0;
    if (end < text.size() && isSign(text[end])) {
        ++end;
    }
    bool digitSeen = false;
    bool pointSeen = false;
    bool exponentSeen = false;
    while (end < text.size()) {
        const char c = text[end];
        if (isDigit(c)) {
            digitSeen = true;
        } else if (c == '.' && !pointSeen && !exponentSeen) {
            pointSeen = true;
        } else if ((c == 'e' || c == 'E') && digitSeen && !exponentSeen) {
            exponentSeen = true;
            if (end + 1 < text.size() && isSign(text[end + 1])) {
                ++end;
            }
        } else {
            break;
        }
        ++end;
    }
    return text.substr(0, end);
}

// Formatted input of a double takes an infinity for the largest double of its sign.
double withinRange(double value) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double largest = std::numeric_limits<double>::max();
    return value == infinity ? largest : value == -infinity ? -largest : value;
}

// Decides a double's rounding with room to spare: no halfway point between two doubles has
// more than 768 significant digits ((2^53 - 1) × 2^-1075, between the largest denormal and
// the least normal double).
constexpr std::size_t keptDigits = 800;
// Far beyond a double's range either way, with room for the kept digits' count: a decimal
// exponent past it gives the same value as the bound.
constexpr long long exponentBound = 100000;
// Far beyond any count of digits that a line can hold, so that a written exponent limited to
// it still outweighs them, and far below where adding them could overflow.
constexpr long long writtenExponentBound = 100000000000000000; // 10^17

// The value of `number`, just the characters that numberAtStart takes, without a plus sign.
double convertByStrtod(std::string_view number) {
    std::size_t at = 0;
    const bool negative = at < number.size() && number[at] == '-';
    if (negative) {
        ++at;
    }
    // The value is digits × 10^exponent, with the digits' leading zeros dropped and only the
    // first keptDigits of them kept; a non-zero digit among the rest stands as one more 1.
    // The exponent is counted exactly, however many digits the line holds: a long run of
    // zeros may be made up for by the written exponent, so it is limited only once that is
    // added.
    char form[keptDigits + 40] = {};
    char* out = form;
    if (negative) {
        *out++ = '-';
    }
    char* const digits = out;
    std::size_t count = 0;
    long long exponent = 0;
    bool digitSeen = false;
    bool afterPoint = false;
    bool droppedNonZero = false;
    for (; at < number.size() && number[at] != 'e' && number[at] != 'E'; ++at) {
        const char c = number[at];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        digitSeen = true;
        if (count == 0 && c == '0') {
            // A leading zero, dropped. Before the point it is worth nothing; after it, it moves
            // the digits that follow one place down (0.05 is 5 × 10^-2).
            exponent -= afterPoint ? 1 : 0;
        } else if (count < keptDigits) {
            // A kept digit. Before the point the kept digits' count gives its place; after it,
            // it makes the digits, read as a whole number, ten times too large once more
            // (2.25 is 225 × 10^-2).
            digits[count++] = c;
            exponent -= afterPoint ? 1 : 0;
        } else {
            // A digit beyond the kept ones, dropped but for whether it is zero. Before the
            // point it still makes the number ten times larger; after it, it changes no place
            // of the kept digits.
            droppedNonZero = droppedNonZero || c != '0';
            exponent += afterPoint ? 0 : 1;
        }
    }
    if (!digitSeen) {
        return 0.0;
    }
    if (at < number.size()) {
        // An exponent: a sign and at least one digit, else the number cannot be read whole.
        ++at;
        const bool negativeExponent = at < number.size() && number[at] == '-';
        if (at < number.size() && isSign(number[at])) {
            ++at;
        }
        if (at == number.size()) {
            return 0.0;
        }
        long long written = 0;
        for (; at < number.size(); ++at) {
            written = written * 10 + (number[at] - '0');
            written = std::min(written, writtenExponentBound);
        }
        exponent += negativeExponent ? -written : written;
    }
    if (count == 0) {
        return negative ? -0.0 : 0.0;
    }
    if (droppedNonZero) {
        // A 1 after the kept digits keeps the rounding of what was dropped: one digit more,
        // so the exponent one less for the same value.
        digits[count++] = '1';
        --exponent;
    }
    out = digits + count;
    *out++ = 'e';
    const auto formed =
        std::to_chars(out, std::end(form) - 1, std::clamp(exponent, -exponentBound, exponentBound));
    *formed.ptr = '\0';
    return withinRange(std::strtod(form, nullptr));
}

#if defined(__cpp_lib_to_chars)

// from_chars and formatted input agree on the syntax and, correctly rounded, on the value;
// what is out of range, from_chars leaves to strtod.
double convert(std::string_view number) {
    double value = 0.0;
    const char* const last = number.data() + number.size();
    const auto converted = std::from_chars(number.data(), last, value);
    if (converted.ec == std::errc::invalid_argument || converted.ptr != last) {
        return 0.0;
    }
    if (converted.ec == std::errc::result_out_of_range) {
        return convertByStrtod(number);
    }
    return value;
}

#else

// A standard library without from_chars for a double (libc++ before LLVM 20).
double convert(std::string_view number) {
    return convertByStrtod(number);
}

#endif

// The number that `line` starts with, after blanks, as numberAtStart takes it, without a
// plus sign: neither conversion takes one, and the value is the same without it.
std::string_view numberOf(const std::string& line) {
    std::size_t start = 0;
    while (start < line.size() && isStreamSpace(line[start])) {
        ++start;
    }
    std::string_view number = numberAtStart(std::string_view(line).substr(start));
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
    }
    return number;
}

} // namespace

double readCost(const std::string& line) {
    return convert(numberOf(line));
}

double readCostByStrtod(const std::string& line) {
    return convertByStrtod(numberOf(line));
}
