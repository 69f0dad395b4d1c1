#include "TripFile.h"
#include "Itinerary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <istream>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

// Yields `content`, then fails the next read the way a failing disk does.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string content) : content(std::move(content)) {
        setg(this->content.data(), this->content.data(),
             this->content.data() + this->content.size());
    }

protected:
    int_type underflow() override { throw std::runtime_error("read error"); }

private:
    std::string content;
};

std::string reportOf(std::istream& in) {
    Itinerary list;
    readLegs(in, list);
    std::ostringstream out;
    list.print(out);
    return out.str();
}

TEST(ReadLegs, ReadErrorEndsTheReadingLikeTheEndOfTheFile) {
    FailingBuffer buffer("Paris\n250.5\nRome\n10");
    std::istream in(&buffer);
    EXPECT_EQ(reportOf(in), "Destination: Paris, Cost: $250.5\n"
                            "Destination: Rome, Cost: $10\n"
                            "Total Cost: $260.5\n");
    EXPECT_TRUE(in.bad());
}

TEST(ReadLegs, ReadErrorBeforeAnyByteGivesAnEmptyTrip) {
    FailingBuffer buffer("");
    std::istream in(&buffer);
    EXPECT_EQ(reportOf(in), "Total Cost: $0\n");
}

// What formatted input of a double gives for `line`: the rule that readCost must keep.
double streamReading(const std::string& line) {
    std::istringstream parser(line);
    parser.imbue(std::locale::classic());
    double cost = 0.0;
    parser >> cost;
    return cost;
}

TEST(ReadCost, GivesWhatTheStreamsReadingGives) {
    const char* const lines[] = {
        "250.5",
        "  12.5",
        "\t7",
        "25 dollars",
        "$25",
        "1,500",
        "1e3",
        "1E3",
        "-5",
        "+3",
        ".5",
        "-.5",
        "+.5",
        "5.",
        "0",
        "-0",
        "007",
        "00.5",
        "",
        " ",
        "abc",
        "-",
        "+",
        ".",
        "-.",
        "e5",
        "1e",
        "1e+",
        "1e-",
        "1.e5",
        "1.5.5",
        "1e5e5",
        "1e5.5",
        "--5",
        "+-5",
        "1e400",
        "-1e400",
        "1e-400",
        "2.2250738585072011e-308",
        "4.9406564584124654e-324",
        "0.1",
        "0.3",
        "123456789012345678901234567890",
        "9007199254740993",
        "1.7976931348623157e308",
        "1.7976931348623159e308",
        "\v\f\r42",
        "0x10",
        "inf",
        "nan",
        "1\xff",
        "\xe9\x31", // a high byte, then the digit 1
    };
    for (const char* line : lines) {
        const double expected = streamReading(line);
        const double actual = readCost(line);
        EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0)
            << "line \"" << line << "\": " << actual << " where the stream reads " << expected;
    }
}

TEST(ReadCost, KnownReadings) {
    EXPECT_EQ(readCost("  12.5"), 12.5);
    EXPECT_EQ(readCost("25 dollars"), 25.0);
    EXPECT_EQ(readCost("$25"), 0.0);
    EXPECT_EQ(readCost("1,500"), 1.0);
    EXPECT_EQ(readCost("1e3"), 1000.0);
    EXPECT_EQ(readCost("1e400"), std::numeric_limits<double>::max());
    EXPECT_EQ(readCost("-1e400"), -std::numeric_limits<double>::max());
}

struct LineCase {
    const char* why;
    std::string input;
    std::vector<std::string> lines;
};

TEST(ReadLine, TakesLfAndCrLfAsLineEndsAndKeepsEveryOtherByte) {
    const LineCase cases[] = {
        {"CR LF is one line end", "a\r\nb\r\n", {"a", "b"}},
        {"LF alone", "a\nb", {"a", "b"}},
        {"a CR not before LF is kept", "a\rb\nc\r", {"a\rb", "c\r"}},
        {"only the last CR belongs to the line end", "a\r\r\n", {"a\r"}},
        {"an empty line is a line", "\n\r\n", {"", ""}},
        {"nothing at all is no line", "", {}},
        {"NUL and high bytes kept", std::string("\0\xff\t\n", 4), {std::string("\0\xff\t", 3)}},
    };
    for (const LineCase& row : cases) {
        std::istringstream in(row.input);
        std::vector<std::string> lines;
        std::string line;
        while (readLine(in, line)) {
            lines.push_back(line);
        }
        EXPECT_EQ(lines, row.lines) << row.why;
    }
}

} // namespace
