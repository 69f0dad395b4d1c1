#pragma once

#include <iosfwd>

class Itinerary;

// The trip's records: a destination line and then a cost line for each leg. Memory running
// out anywhere in here comes out as std::bad_alloc.

// Reads leg records from `in` up to its end or its first read error and appends them to
// `list` in order. A record begins only when its destination line yields something; a
// missing last cost line gives the cost 0, and a cost line without a number at its start
// gives 0 as well. True when the input was read to its end, false when a read error ended
// it; the legs whose two lines were read whole before the error are in `list` either way.
bool readLegs(std::istream& in, Itinerary& list);
