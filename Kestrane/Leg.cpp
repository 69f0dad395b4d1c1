/*
 * Stores a leg's destination and cost unchecked, and hands the destination back by reference.
 */
#include "Leg.h"

#include <utility>

Leg::Leg(std::string destination, double cost) : destination(std::move(destination)), cost(cost) {}

const std::string& Leg::getDestination() const {
    return destination;
}

double Leg::getCost() const {
    return cost;
}
