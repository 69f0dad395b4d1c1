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

TEST(ReadLegs, AReadErrorKeepsOnlyTheLegsReadWhole) {
    const struct {
        const char* why;
        std::string before; // what is read before the error
        std::string report;
    } cases[] = {
        {"a cost line cut", "Paris\n250.5\nRome\n10",
         "Destination: Paris, Cost: $250.5\nTotal Cost: $250.5\n"},
        {"a destination read whole, its cost line never", "Paris\n250.5\nRome\n",
         "Destination: Paris, Cost: $250.5\nTotal Cost: $250.5\n"},
        {"a destination line cut", "Paris\n250.5\nRo",
         "Destination: Paris, Cost: $250.5\nTotal Cost: $250.5\n"},
        {"at a record's end", "Paris\n250.5\nRome\n100\n",
         "Destination: Paris, Cost: $250.5\nDestination: Rome, Cost: $100\n"
         "Total Cost: $350.5\n"},
        {"before any byte", "", "Total Cost: $0\n"},
    };
    for (const auto& row : cases) {
        FailingBuffer buffer(row.before);
        std::istream in(&buffer);
        bool readToEnd = true;
        EXPECT_EQ(reportOf(in, readToEnd), row.report) << row.why;
        EXPECT_FALSE(readToEnd) << row.why;
    }
}

TEST(ReadLegs, TheEndOfTheFileIsNoError) {
    std::istringstream in("Paris\n250.5\nRome");
    bool readToEnd = false;
    EXPECT_EQ(reportOf(in, readToEnd), "Destination: Paris, Cost: $250.5\n"
                                       "Destination: Rome, Cost: $0\n"
                                       "Total Cost: $250.5\n");
    EXPECT_TRUE(readToEnd);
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
