#include "TripFile.h"

#include "Itinerary.h"

#include <istream>
#include <locale>
#include <sstream>
#include <utility>

bool openTripFile(std::ifstream& inFile) {
    // Binary mode, so that the file reads byte for byte the same on every platform; readLine
    // takes CR LF apart itself.
    inFile.open("input.txt", std::ios::in | std::ios::binary);
    if (!inFile.is_open()) {
        return false;
    }
    // Opening a directory succeeds on POSIX; its first read is what fails.
    inFile.peek();
    return !inFile.bad();
}

bool readLine(std::istream& in, std::string& line) {
    line.clear();
    std::getline(in, line);
    // A failed read may still have extracted part of a line before it failed, and a read
    // error ends the input as its end would: that part is the last line.
    if (in.fail() && line.empty()) {
        return false;
    }
    const bool endedByLineFeed = in.good();
    if (endedByLineFeed && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

namespace {

// The cost at the start of `line` as formatted input of a double reads it in the classic
// locale (white space skipped, anything after the number ignored), or 0.
double parseCost(std::istringstream& parser, const std::string& line) {
    parser.clear();
    parser.str(line);
    double cost = 0.0;
    parser >> cost;
    return cost;
}

} // namespace

void readLegs(std::istream& in, Itinerary& list) {
    std::istringstream parser;
    parser.imbue(std::locale::classic());
    std::string line;
    while (readLine(in, line)) {
        std::string name = line;
        double cost = 0.0;
        if (readLine(in, line)) {
            cost = parseCost(parser, line);
        }
        list.append(Leg(std::move(name), cost));
    }
}
