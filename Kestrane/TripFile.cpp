#include "TripFile.h"

#include "CostReader.h"
#include "Itinerary.h"
#include "LineReader.h"

#include <istream>
#include <utility>

bool readLegs(std::istream& in, Itinerary& list) {
    std::string line;
    LineRead read = LineRead::line;
    while ((read = readLine(in, line)) == LineRead::line) {
        std::string name = line;
        double cost = 0.0;
        read = readLine(in, line);
        if (read == LineRead::error) {
            // The destination's cost was cut off: a leg is only what was read whole.
            break;
        }
        if (read == LineRead::line) {
            cost = readCost(line);
        }
        list.append(Leg(std::move(name), cost));
        if (read != LineRead::line) {
            break;
        }
    }
    return read != LineRead::error;
}
