#include "TripRun.h"

#include "Itinerary.h"
#include "StandardStreams.h"
#include "TextDecoder.h"
#include "TripFile.h"
#include "TripRecords.h"

#include <istream>
#include <new>
#include <ostream>

namespace {

// Reads and reports the trip, leaving memory running out to the caller.
TripOutcome readAndReport(std::ostream& out) {
    Itinerary list;
    TripFile file;
    switch (file.open()) {
    case TripFile::Opening::opened:
        break;
    case TripFile::Opening::cannotOpen:
        out << "Error: Cannot find or open input.txt" << std::endl;
        return TripOutcome::noFile;
    case TripFile::Opening::readFailed:
        out << "Error: Cannot read input.txt to its end" << std::endl;
        return TripOutcome::unread;
    }
    TextDecoder text(file);
    std::istream in(&text);
    const bool readToEnd = readLegs(in, list);
    // At a console the report shows in the encoding of the whole file, which a line alone
    // cannot tell: an ANSI name may happen to be valid UTF-8.
    showStandardOutputAs(text.isUtf8() ? TextEncoding::utf8 : TextEncoding::ansi);
    list.print(out);
    if (!readToEnd) {
        out << "Error: Cannot read input.txt to its end" << std::endl;
        return TripOutcome::cutShort;
    }
    return TripOutcome::reported;
}

} // namespace

TripOutcome reportTrip(std::ostream& out) {
    try {
        return readAndReport(out);
    } catch (const std::bad_alloc&) {
        // The itinerary and the file are gone by now. The report writes whole lines only, so
        // this line stands on its own.
        out << "Error: Not enough memory for the trip in input.txt" << std::endl;
        return TripOutcome::noMemory;
    }
}

bool pausesAfter(TripOutcome outcome) {
    switch (outcome) {
    case TripOutcome::reported:
    case TripOutcome::cutShort:
        return true;
    case TripOutcome::noFile:
    case TripOutcome::unread:
    case TripOutcome::noMemory:
        break;
    }
    return false;
}

int exitStatus(TripOutcome outcome) {
    switch (outcome) {
    case TripOutcome::reported:
    case TripOutcome::noFile:
        return 0;
    case TripOutcome::unread:
    case TripOutcome::cutShort:
    case TripOutcome::noMemory:
        break;
    }
    return 1;
}
