#pragma once

#include "System.h"

#include <iosfwd>
#include <string>

// An order: named systems in the order they were added, each with its components.
//
// Owns every system it links, and through them their components, and frees them first to
// last when destroyed. Names need not be unique and may be empty; they are compared whole,
// byte for byte.
class Order {
public:
    Order() = default;
    Order(const Order&) = delete;
    Order& operator=(const Order&) = delete;
    ~Order();

    // Links a new system named `name` after the last one.
    void addSystem(std::string name);

    // Adds the component to the first system named exactly `systemName`. False, and the
    // order unchanged, when there is no such system.
    bool addComponent(std::string systemName, std::string componentName);

    // Writes "ORDER CONTENT: " and then each system, or "There are no ordered systems.".
    // Every line end flushes `out`.
    void display(std::ostream& out) const;

private:
    System* head = nullptr; // null exactly when the order is empty; the last's next is null
};
