#pragma once

#include "Component.h"

#include <iosfwd>
#include <string>

// A named system of an order with its components, and its own link in the order's chain.
//
// Owns every component it links and frees them, first to last, when destroyed. The order
// that links a system owns it, and is the only one that sets its link: a system never owns
// or frees `next`, and no other code can change it.
class System {
public:
    explicit System(std::string name);
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    ~System();

    // Valid as long as the object; copy it to keep it.
    const std::string& getName() const;
    System* getNext() const;

    // Links a new component named `componentName` after the last one.
    void addComponent(std::string componentName);

    // Writes the name, then a tab and the name of each component on a line of its own, or
    // "\tThere are no components.". Every line end flushes `out`.
    void display(std::ostream& out) const;

private:
    // Only the list that owns the chain links it.
    friend class Order;
    void setNext(System* following);

    std::string name;                // exactly as typed; may be empty
    Component* components = nullptr; // null exactly when there are none; the last's next is null
    System* next = nullptr;          // the following system of the order; null for the last
};
