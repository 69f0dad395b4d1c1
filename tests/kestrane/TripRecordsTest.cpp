#include "TripRecords.h"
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
        {"empty lines before it are no data", "Paris\n250.5\n\n\n",
         "Destination: Paris, Cost: $250.5\nTotal Cost: $250.5\n"},
        {"nor is an empty line after a destination its cost line", "Paris\n250.5\nRome\n\n",
         "Destination: Paris, Cost: $250.5\nTotal Cost: $250.5\n"},
    };
    for (const auto& row : cases) {
        FailingBuffer buffer(row.before);
        std::istream in(&buffer);
        bool readToEnd = true;
        EXPECT_EQ(reportOf(in, readToEnd), row.report) << row.why;
        EXPECT_FALSE(readToEnd) << row.why;
    }
}

TEST(ReadLegs, EmptyLinesAtTheEndAreNoData) {
    const struct {
        const char* why;
        std::string file;
        std::string report;
    } cases[] = {
        {"an Enter after the last cost", "Paris\n250.5\nRome\n100\n\n",
         "Destination: Paris, Cost: $250.5\nDestination: Rome, Cost: $100\nTotal Cost: $350.5\n"},
        {"three of them, in CR LF", "Paris\r\n250.5\r\n\r\n\r\n\r\n",
         "Destination: Paris, Cost: $250.5\nTotal Cost: $250.5\n"},
        {"a last line of a lone CR holds something", "Paris\n250.5\n\n\r",
         "Destination: Paris, Cost: $250.5\nDestination: , Cost: $0\nTotal Cost: $250.5\n"},
        {"only empty lines", "\n\r\n\n", "Total Cost: $0\n"},
        {"a last destination before them still costs 0", "Paris\n250.5\nRome\n\n\n",
         "Destination: Paris, Cost: $250.5\nDestination: Rome, Cost: $0\nTotal Cost: $250.5\n"},
        // Before a line that holds something, empty lines are what they stand for.
        {"an empty destination before a cost is a leg", "Rome\n100\n\n5\n",
         "Destination: Rome, Cost: $100\nDestination: , Cost: $5\nTotal Cost: $105\n"},
        {"an empty cost line costs 0", "Paris\n\nRome\n5\n\n",
         "Destination: Paris, Cost: $0\nDestination: Rome, Cost: $5\nTotal Cost: $5\n"},
        {"two empty lines between legs are a leg", "Paris\n1\n\n\nRome\n2\n",
         "Destination: Paris, Cost: $1\nDestination: , Cost: $0\nDestination: Rome, Cost: "
         "$2\nTotal Cost: $3\n"},
        {"one empty line between legs shifts the pairs", "Paris\n1\n\nRome\n2\n",
         "Destination: Paris, Cost: $1\nDestination: , Cost: $0\nDestination: 2, Cost: "
         "$0\nTotal Cost: $1\n"},
        {"a line of blanks holds something", "Paris\n1\n \n\n",
         "Destination: Paris, Cost: $1\nDestination:  , Cost: $0\nTotal Cost: $1\n"},
    };
    for (const auto& row : cases) {
        std::istringstream in(row.file);
        bool readToEnd = false;
        EXPECT_EQ(reportOf(in, readToEnd), row.report) << row.why;
        EXPECT_TRUE(readToEnd) << row.why;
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

} // namespace
