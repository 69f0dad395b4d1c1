#pragma once

#include <string>

// A named part of a system, and its own link in that system's chain of components. The
// system that links a component owns it, and is the only one that sets its link: a
// component never owns or frees `next`, and no other code can change it.
class Component {
public:
    explicit Component(std::string name);
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Valid as long as the object; copy it to keep it.
    const std::string& getName() const;
    Component* getNext() const;

private:
    // Only the list that owns the chain links it.
    friend class System;
    void setNext(Component* following);

    std::string name;          // exactly as typed; may be empty
    Component* next = nullptr; // the following component of the same system; null for the last
};
