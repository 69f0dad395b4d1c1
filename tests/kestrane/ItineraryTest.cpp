/*
 * Builds itineraries leg by leg, prints each into a string and compares it byte for byte with text
 * put together by legLine and totalLine. Order, number format and total are thus checked together
 * through the printed report. A default Leg is also checked directly, through its getters.
 */
#include "Itinerary.h"

#include "ReportModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kestrane::legLine;
using kestrane::totalLine;

std::string report(const Itinerary& list) {
    std::ostringstream out;
    list.print(out);
    return out.str();
}

TEST(Itinerary, EmptyPrintsOnlyTheTotal) {
    Itinerary list;
    EXPECT_EQ(report(list), totalLine("0"));
}

TEST(Itinerary, KeepsAppendOrderAndPrintingLeavesItUnchanged) {
    Itinerary list;
    list.append(Leg("Paris", 250.5));
    list.append(Leg("Rome", 100));
    list.append(Leg());
    const std::string expected =
        legLine("Paris", "250.5") + legLine("Rome", "100") + legLine("", "0") + totalLine("350.5");
    EXPECT_EQ(report(list), expected);
    EXPECT_EQ(report(list), expected);
}

// The walk to the last node guesses where the next node lies; nodes scattered among other
// allocations of all sizes, some of them freed again, must still come out in append order.
TEST(Itinerary, KeepsAppendOrderWhereverTheNodesLie) {
    // The fixed seed repeats the same run with a given standard library, so a failure can be
    // reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> size(1, 300);
    std::vector<std::unique_ptr<char[]>> clutter;
    Itinerary list;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        clutter.push_back(std::make_unique<char[]>(size(random)));
        if (random() % 3 == 0) {
            // The push above keeps the divisor at least 1. The slot picked may already be empty,
            // and resetting it again does nothing.
            clutter[random() % clutter.size()].reset();
        }
        // The index makes each name unique, so a lost or swapped leg shows. The prefix of 0 to 39
        // letters varies the string's length.
        const std::string name = std::string(random() % 40, 'x') + std::to_string(i);
        list.append(Leg(name, i));
        expected += legLine(name, std::to_string(i));
    }
    // The sum 4498500 comes out in the stream's default six significant digits.
    expected += totalLine("4.4985e+06"); // 0 + 1 + ... + 2999
    const std::string actual = report(list);
    // Given both ends, mismatch stops at the end of the shorter text, so reports of unequal length
    // are compared without reading past either.
    const auto difference =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    EXPECT_TRUE(actual == expected)
        << "the reports part at byte " << (difference.first - actual.begin()) << ": \""
        << actual.substr(static_cast<std::size_t>(difference.first - actual.begin()), 60) << "\"";
}

TEST(Itinerary, DefaultLegIsEmptyAndFree) {
    const Leg leg;
    EXPECT_EQ(leg.getDestination(), "");
    EXPECT_EQ(leg.getCost(), 0.0);
}

} // namespace
