#pragma once

#include "Leg.h"

// A node of the itinerary's chain. Only the itinerary makes, links and frees nodes.
struct LegNode {
    explicit LegNode(Leg leg);

    Leg leg;
    LegNode* next = nullptr; // null for the last node
};

// The last node of the chain that starts at `first`, which must not be null: the one node whose
// `next` is null, reached by following every link from `first`. Wherever the nodes lie in
// memory, it reads exactly the nodes that a plain walk along the links reads, and no other
// address.
LegNode* lastNode(LegNode* first);
