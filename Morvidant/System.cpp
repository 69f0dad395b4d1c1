/*
 * Holds one system's name and its chain of components, kept in the order they were added. Order
 * joins systems through getNext and setNext, and passes component work on to addComponent and
 * display.
 */
#include "System.h"

#include <ostream>
#include <utility>

System::System(std::string name) : name(std::move(name)) {}

// Freeing next here as well would delete the following system twice, since ~Order saves that
// pointer and deletes it itself.
System::~System() {
    Component* component = components;
    while (component != nullptr) {
        Component* following = component->getNext();
        delete component;
        component = following;
    }
}

const std::string& System::getName() const {
    return name;
}

System* System::getNext() const {
    return next;
}

void System::setNext(System* following) {
    next = following;
}

void System::addComponent(std::string componentName) {
    // A failed allocation throws here, with no link changed yet.
    auto* component = new Component(std::move(componentName));
    if (components == nullptr) {
        components = component;
        return;
    }
    Component* last = components;
    while (last->getNext() != nullptr) {
        last = last->getNext();
    }
    last->setNext(component);
}

void System::display(std::ostream& out) const {
    out << name << std::endl;
    if (components == nullptr) {
        out << "\tThere are no components." << std::endl;
        return;
    }
    for (const Component* component = components; component != nullptr;
         component = component->getNext()) {
        out << '\t' << component->getName() << std::endl;
    }
}
