#include "TripFile.h"

#include "Itinerary.h"
#include "LineReader.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <istream>
#include <limits>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

bool openTripFile(std::ifstream& inFile) {
    // Binary mode, so that the file reads byte for byte the same on every platform; readLine
    // takes CR LF apart itself.
    errno = 0;
    inFile.open("input.txt", std::ios::in | std::ios::binary);
    if (!inFile.is_open()) {
        // The C library says when it is memory, not the file, that is missing.
        if (errno == ENOMEM) {
            throw std::bad_alloc();
        }
        return false;
    }
    // Opening a directory succeeds on POSIX; its first read is what fails. (That read needs
    // no memory: the buffer came with opening, which lets memory running out through.)
    inFile.peek();
    return !inFile.bad();
}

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

// What formatted input of a double gives for a number out of a double's range, which
// from_chars leaves unread: what strtod gives, with an infinity taken as the largest
// double of its sign. `number` is the line from the number's first character on, ended
// by a NUL as every std::string is, so strtod reads exactly the number.
double outOfRange(const char* number) {
    const double value = std::strtod(number, nullptr);
    if (value == std::numeric_limits<double>::infinity()) {
        return std::numeric_limits<double>::max();
    }
    if (value == -std::numeric_limits<double>::infinity()) {
        return -std::numeric_limits<double>::max();
    }
    return value;
}

} // namespace

double readCost(const std::string& line) {
    std::size_t start = 0;
    while (start < line.size() && isStreamSpace(line[start])) {
        ++start;
    }
    std::string_view number = numberAtStart(std::string_view(line).substr(start));
    // from_chars takes no plus sign; the value is the same without it.
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
    }
    // from_chars and the stream agree on the syntax and, correctly rounded, on the value. What
    // the stream takes but cannot read whole, as "-" or "1e+", it reads as 0. Nothing here
    // needs memory: the stream's own reading would, and would hide its running out.
    double cost = 0.0;
    const char* const last = number.data() + number.size();
    const auto converted = std::from_chars(number.data(), last, cost);
    if (converted.ec == std::errc::invalid_argument || converted.ptr != last) {
        return 0.0;
    }
    if (converted.ec == std::errc::result_out_of_range) {
        return outOfRange(line.c_str() + start);
    }
    return cost;
}

bool readLegs(std::istream& in, Itinerary& list) {
    std::string line;
    LineRead read = LineRead::line;
    while ((read = readLine(in, line)) == LineRead::line) {
        std::string name = line;
        double cost = 0.0;
        read = readLine(in, line);
        if (read == LineRead::error) {
            // The destination's cost was cut off: a leg is only what was read whole.
            break;
        }
        if (read == LineRead::line) {
            cost = readCost(line);
        }
        list.append(Leg(std::move(name), cost));
        if (read != LineRead::line) {
            break;
        }
    }
    return read != LineRead::error;
}
