#include "Itinerary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string report(const Itinerary& list) {
    std::ostringstream out;
    list.print(out);
    return out.str();
}

TEST(Itinerary, EmptyPrintsOnlyTheTotal) {
    Itinerary list;
    EXPECT_EQ(report(list), "Total Cost: $0\n");
}

TEST(Itinerary, KeepsAppendOrderAndPrintingLeavesItUnchanged) {
    Itinerary list;
    list.append(Leg("Paris", 250.5));
    list.append(Leg("Rome", 100));
    list.append(Leg());
    const std::string expected = "Destination: Paris, Cost: $250.5\n"
                                 "Destination: Rome, Cost: $100\n"
                                 "Destination: , Cost: $0\n"
                                 "Total Cost: $350.5\n";
    EXPECT_EQ(report(list), expected);
    EXPECT_EQ(report(list), expected);
}

TEST(Itinerary, DefaultLegIsEmptyAndFree) {
    const Leg leg;
    EXPECT_EQ(leg.getDestination(), "");
    EXPECT_EQ(leg.getCost(), 0.0);
}

} // namespace
