#include "TripFile.h"

#include "CostReader.h"
#include "Itinerary.h"
#include "LineReader.h"

#include <cerrno>
#include <istream>
#include <new>
#include <utility>

bool openTripFile(std::ifstream& inFile) {
    // Binary mode, so that the file reads byte for byte the same on every platform; readLine
    // takes CR LF apart itself.
    errno = 0;
    inFile.open("input.txt", std::ios::in | std::ios::binary);
    if (!inFile.is_open()) {
        // The C library says when it is memory, not the file, that is missing.
        if (errno == ENOMEM) {
            throw std::bad_alloc();
        }
        return false;
    }
    // Opening a directory succeeds on POSIX; its first read is what fails. (That read needs
    // no memory: the buffer came with opening, which lets memory running out through.)
    inFile.peek();
    return !inFile.bad();
}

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
