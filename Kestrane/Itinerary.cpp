#include "Itinerary.h"

#include <ostream>
#include <utility>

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
    LegNode* last = head;
    while (last->next != nullptr) {
        last = last->next;
    }
    last->next = node;
}

void Itinerary::print(std::ostream& out) const {
    double total = 0.0;
    for (const LegNode* node = head; node != nullptr; node = node->next) {
        out << "Destination: " << node->leg.getDestination() << ", Cost: $" << node->leg.getCost()
            << std::endl;
        total += node->leg.getCost();
    }
    out << "Total Cost: $" << total << std::endl;
}
