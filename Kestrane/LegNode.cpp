#include "LegNode.h"

#include <cstdint>
#include <utility>

LegNode::LegNode(Leg leg) : leg(std::move(leg)) {}

// A plain walk waits for each link to arrive from memory before it can load the next node.
// Nodes appended one after another tend to lie at equal distances, so this walk also
// predicts each next node as the last one plus the distance between the last two, and
// steps by the distance when that lands where the link points: the processor, guessing that
// branch, loads the next node before the link arrives, and while the guesses hold the loads
// no longer wait for each other. The step is taken only where it equals a link that is not
// null, so the walk reads exactly the nodes a plain walk reads. (The arithmetic is on
// integers so that the compiler cannot replace the step by the link it equals and so undo
// the gain.)
//
// The loop is laid out for speed as well as for safety: the held guess falls through both
// of its tests to the one jump back, and everything else, the end of the chain among it,
// leaves that path. Testing the null link first, on a path of its own, costs the walk a
// good part of its speed (see CONTRIBUTING.md, "Speed and memory").
LegNode* lastNode(LegNode* first) {
    const auto nodeAt = [](std::uintptr_t address) {
        // Hiding the link behind an integer is the point here (see above).
        return reinterpret_cast<LegNode*>(address); // NOLINT(performance-no-int-to-ptr)
    };
    auto node = reinterpret_cast<std::uintptr_t>(first);
    std::uintptr_t distance = 0;
    while (true) {
        const auto following = reinterpret_cast<std::uintptr_t>(nodeAt(node)->next);
        if (following - node != distance || following == 0) {
            if (following == 0) {
                return nodeAt(node);
            }
            distance = following - node;
            node = following;
            continue;
        }
        node += distance;
    }
}
