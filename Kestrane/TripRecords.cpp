#include "TripRecords.h"

#include "CostLine.h"
#include "Itinerary.h"
#include "LineReader.h"

#include <cstddef>
#include <istream>
#include <string>
#include <utility>

namespace {

// Pairs the trip's lines, as they come, into legs.
class LegPairing {
public:
    explicit LegPairing(Itinerary& list) : list(list) {}

    // Takes the next line of the trip: a destination, or the cost of the one before it.
    void take(const std::string& line) {
        if (!destinationRead) {
            destination = line;
            destinationRead = true;
            return;
        }
        list.append(Leg(std::move(destination), readCost(line)));
        destinationRead = false;
    }

    // At the end of the input: a last destination without its cost line costs 0.
    void finish() {
        if (destinationRead) {
            list.append(Leg(std::move(destination), 0.0));
        }
    }

private:
    Itinerary& list;
    std::string destination;
    bool destinationRead = false; // `destination` waits for its cost line
};

} // namespace

bool readLegs(std::istream& in, Itinerary& list) {
    LegPairing legs(list);
    const std::string emptyLine;
    std::size_t emptyLinesHeld = 0;
    std::string line;
    LineRead read = LineRead::line;
    while ((read = readLine(in, line)) == LineRead::line) {
        if (line.empty()) {
            ++emptyLinesHeld;
            continue;
        }
        // Something follows the empty lines held: they were data after all.
        for (; emptyLinesHeld > 0; --emptyLinesHeld) {
            legs.take(emptyLine);
        }
        legs.take(line);
    }
    switch (read) {
    case LineRead::line:
    case LineRead::end:
        legs.finish();
        return true;
    case LineRead::error:
        // A destination whose cost line a read error cut off is no leg: a leg is only what
        // was read whole.
        break;
    }
    return false;
}
