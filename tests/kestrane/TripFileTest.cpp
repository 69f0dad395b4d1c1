/*
 * Feeds readLegs pairs of lines, a destination and then its cost, and checks the report of the
 * filled list together with the returned flag. Two endings are told apart: after a read error only
 * whole pairs count and the flag is false, while at the plain end of input a destination without a
 * cost line becomes a leg costing 0 and the flag is true.
 */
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
    // A cut line can look whole: the 10 left of Rome's cost could be the start of 100, so the leg
    // is dropped rather than reported with a wrong cost.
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
        // Starts as the opposite of the expected result, so the check rests on what readLegs
        // returned.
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

} // namespace
