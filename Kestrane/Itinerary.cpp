#include "Itinerary.h"

#include <charconv>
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

} // namespace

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
