#include "Itinerary.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>

namespace {

// Appends `amount` as a stream's default format writes a double (printf's %g with
// precision 6: "250.5", "100", "12.3457", "1e+06"), without the stream's locale machinery,
// which costs many times more.
void appendAmount(std::string& line, double amount) {
    char text[32]; // the longest is "-1.79769e+308"
    const auto written =
        std::to_chars(std::begin(text), std::end(text), amount, std::chars_format::general, 6);
    line.append(std::begin(text), written.ptr);
}

// Ends `line`, writes it whole and flushes it, as a stream's line end does.
void writeLine(std::ostream& out, std::string& line) {
    line += '\n';
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.flush();
}

// The last node of the chain that starts at `first`, found by following every `next` link.
//
// A plain walk waits for each link to arrive from memory before it can look at the next
// node. Nodes appended one after another tend to lie at equal distances in memory, so this
// walk also guesses each next node from the distance between the last two, and checks the
// guess against the link that it loads meanwhile: while the guesses hold, the loads no
// longer wait for each other. The guess is only ever taken when it equals the link, so the
// walk visits exactly the nodes a plain walk visits. (The arithmetic is on integers so that
// the compiler cannot replace the guess by the link it equals and so undo the gain.)
LegNode* lastNode(LegNode* first) {
    const auto nodeAt = [](std::uintptr_t address) {
        // Hiding the link behind an integer is the point here (see above).
        return reinterpret_cast<LegNode*>(address); // NOLINT(performance-no-int-to-ptr)
    };
    auto node = reinterpret_cast<std::uintptr_t>(first);
    std::uintptr_t distance = 0;
    while (true) {
        const auto following = reinterpret_cast<std::uintptr_t>(nodeAt(node)->next);
        if (following - node == distance) {
            node += distance;
        } else if (following == 0) {
            return nodeAt(node);
        } else {
            distance = following - node;
            node = following;
        }
    }
}

} // namespace

LegNode::LegNode(Leg leg) : leg(std::move(leg)) {}

Itinerary::~Itinerary() {
    LegNode* node = head;
    while (node != nullptr) {
        LegNode* following = node->next;
        delete node;
        node = following;
    }
}

void Itinerary::append(Leg leg) {
    auto* node = new LegNode(std::move(leg));
    if (head == nullptr) {
        head = node;
        return;
    }
    lastNode(head)->next = node;
}

void Itinerary::print(std::ostream& out) const {
    double total = 0.0;
    std::string line; // made once, reused for every line
    for (const LegNode* node = head; node != nullptr; node = node->next) {
        line.assign("Destination: ");
        line += node->leg.getDestination();
        line += ", Cost: $";
        appendAmount(line, node->leg.getCost());
        writeLine(out, line);
        total += node->leg.getCost();
    }
    line.assign("Total Cost: $");
    appendAmount(line, total);
    writeLine(out, line);
}
