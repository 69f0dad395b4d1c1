#pragma once

#include <fstream>
#include <iosfwd>
#include <string>

class Itinerary;

// The trip file: "input.txt" in the current directory, a destination line and then a cost
// line for each leg. Memory running out anywhere in here comes out as std::bad_alloc.

// Opens "input.txt" and makes sure it reads as a file. False when it is missing, cannot be
// opened, or is something that cannot be read, such as a directory. Memory running out
// while it is opened comes out as std::bad_alloc, never as a missing file.
bool openTripFile(std::ifstream& inFile);

// Reads leg records from `in` up to its end or its first read error and appends them to
// `list` in order. A record begins only when its destination line yields something; a
// missing last cost line gives the cost 0, and a cost line without a number at its start
// gives 0 as well. True when the input was read to its end, false when a read error ended
// it; the legs whose two lines were read whole before the error are in `list` either way.
bool readLegs(std::istream& in, Itinerary& list);
