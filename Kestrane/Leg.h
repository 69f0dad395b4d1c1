#pragma once

#include <string>

// One leg of a trip: where it goes and what it costs. A plain value; copies are independent.
class Leg {
public:
    // An empty destination and a cost of 0.
    Leg() = default;
    Leg(std::string destination, double cost);

    // Valid as long as the leg; copy it to keep it.
    const std::string& getDestination() const;
    double getCost() const;

private:
    std::string destination; // exactly as read: untrimmed, may be empty
    double cost = 0.0;       // may be negative or 0
};
