/*
 * Keeps an order as a singly linked chain starting at head. Adding a system walks to the end,
 * while adding a component or displaying follows the same links from the front.
 */
#include "Order.h"

#include <ostream>
#include <utility>

Order::~Order() {
    System* system = head;
    while (system != nullptr) {
        // Read before the delete, because the link is stored in the system being freed.
        System* following = system->getNext();
        delete system;
        system = following;
    }
}

void Order::addSystem(std::string name) {
    // Allocated before any link changes, so std::bad_alloc leaves the chain as it was.
    auto* system = new System(std::move(name));
    if (head == nullptr) {
        head = system;
        return;
    }
    System* last = head;
    while (last->getNext() != nullptr) {
        last = last->getNext();
    }
    last->setNext(system);
}

bool Order::addComponent(std::string systemName, std::string componentName) {
    for (System* system = head; system != nullptr; system = system->getNext()) {
        if (system->getName() == systemName) {
            system->addComponent(std::move(componentName));
            return true;
        }
    }
    return false;
}

void Order::display(std::ostream& out) const {
    out << "ORDER CONTENT: " << std::endl;
    if (head == nullptr) {
        out << "There are no ordered systems." << std::endl;
        return;
    }
    for (const System* system = head; system != nullptr; system = system->getNext()) {
        system->display(out);
    }
}
