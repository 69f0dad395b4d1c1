#include "TripFile.h"
#include "Itinerary.h"

#include "FailingBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <istream>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

// The report of what readLegs made of `in`, and whether it read `in` to its end.
std::string reportOf(std::istream& in, bool& readToEnd) {
    Itinerary list;
    readToEnd = readLegs(in, list);
    std::ostringstream out;
    list.print(out);
    return out.str();
}

TEST(ReadLegs, ReadErrorEndsTheReadingAndIsReported) {
    FailingBuffer buffer("Paris\n250.5\nRome\n10");
    std::istream in(&buffer);
    bool readToEnd = true;
    EXPECT_EQ(reportOf(in, readToEnd), "Destination: Paris, Cost: $250.5\n"
                                       "Destination: Rome, Cost: $10\n"
                                       "Total Cost: $260.5\n");
    EXPECT_FALSE(readToEnd);
}

TEST(ReadLegs, ReadErrorBeforeAnyByteGivesAnEmptyTripCutShort) {
    FailingBuffer buffer("");
    std::istream in(&buffer);
    bool readToEnd = true;
    EXPECT_EQ(reportOf(in, readToEnd), "Total Cost: $0\n");
    EXPECT_FALSE(readToEnd);
}

TEST(ReadLegs, TheEndOfTheFileIsNoError) {
    std::istringstream in("Paris\n250.5\nRome");
    bool readToEnd = false;
    EXPECT_EQ(reportOf(in, readToEnd), "Destination: Paris, Cost: $250.5\n"
                                       "Destination: Rome, Cost: $0\n"
                                       "Total Cost: $250.5\n");
    EXPECT_TRUE(readToEnd);
}

TEST(SkipByteOrderMark, TakesTheWholeMarkAndNothingElse) {
    const struct {
        const char* why;
        std::string content;
        std::string left;
    } cases[] = {
        {"the mark before a line", "\xEF\xBB\xBFParis\n", "Paris\n"},
        {"the mark alone", "\xEF\xBB\xBF", ""},
        {"only the first mark", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
        {"no mark", "Paris\n", "Paris\n"},
        {"the start of a mark is text", "\xEF\xBBx", "\xEF\xBBx"},
        {"its first byte alone is text", "\xEF", "\xEF"},
        {"an empty file", "", ""},
    };
    for (const auto& row : cases) {
        std::istringstream in(row.content);
        skipByteOrderMark(in);
        const std::string left((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(left, row.left) << row.why;
    }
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
        "-1e-400",
        "  +1e400 and more",
        "1e99999999999999999999",
        "-0.5e-99999999999999999999",
        "0.000000000000000000000000000000001e-300",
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

} // namespace
