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

// Whether `line` holds nothing but blanks, spaces and tabs, if anything.
bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// Blank lines in a row, held until it shows whether they are data: at the end they are
// none. Most are empty (Enter pressed), so those before the first that holds blanks are a
// count, which needs no memory; from that one on, the lines are kept whole, each ended by a
// LF, which no line holds.
class BlankLines {
public:
    // Holds `line`, which isBlank. Memory running out comes out as std::bad_alloc.
    void hold(const std::string& line) {
        if (line.empty() && kept.empty()) {
            ++emptyCount;
            return;
        }
        kept.append(line).push_back('\n');
    }

    // Something other than blanks follows: gives the lines held to `legs`, in order, as they
    // came, and holds none.
    void giveTo(LegPairing& legs) {
        for (; emptyCount > 0; --emptyCount) {
            legs.take(std::string());
        }
        std::string line;
        for (std::size_t start = 0; start < kept.size();) {
            const std::size_t end = kept.find('\n', start);
            line.assign(kept, start, end - start);
            legs.take(line);
            start = end + 1;
        }
        kept.clear();
    }

private:
    std::size_t emptyCount = 0; // the empty lines held before `kept`'s
    std::string kept;           // the held lines from the first that holds blanks, LF-ended
};

} // namespace

bool readLegs(std::istream& in, Itinerary& list) {
    LegPairing legs(list);
    BlankLines blankLines;
    std::string line;
    LineRead read = LineRead::line;
    while ((read = readLine(in, line)) == LineRead::line) {
        if (isBlank(line)) {
            blankLines.hold(line);
            continue;
        }
        // Something follows the blank lines held: they were data after all.
        blankLines.giveTo(legs);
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
