/*
 * Keeps a component's name and a bare link to the next; relinking frees nothing.
 */
#include "Component.h"

#include <utility>

Component::Component(std::string name) : name(std::move(name)) {}

const std::string& Component::getName() const {
    return name;
}

Component* Component::getNext() const {
    return next;
}

void Component::setNext(Component* following) {
    next = following;
}
