#pragma once

#include "Leg.h"
#include "LegNode.h"

#include <iosfwd>

// The legs of a trip in the order they were appended, and the cost report over them.
//
// Owns every node it links and frees them all when destroyed. Has only a head pointer, so
// each append walks the whole chain: building n legs costs about n*n/2 steps.
class Itinerary {
public:
    Itinerary() = default;
    Itinerary(const Itinerary&) = delete;
    Itinerary& operator=(const Itinerary&) = delete;
    ~Itinerary();

    // Links a new node holding `leg` after the last one.
    void append(Leg leg);

    // Writes one "Destination: ..., Cost: $..." line per leg, in order, then the
    // "Total Cost: $..." line. Every line end flushes `out`.
    void print(std::ostream& out) const;

private:
    // Null exactly when the itinerary is empty; the last node's next is null, and every
    // node is linked exactly once.
    LegNode* head = nullptr;
};
