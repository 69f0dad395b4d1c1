#pragma once

#include <iosfwd>

class Itinerary;

// The trip's records: a destination line and then a cost line for each leg. Memory running
// out anywhere in here comes out as std::bad_alloc.

// Reads leg records from `in` up to its end or its first read error and appends them to
// `list` in order. A missing last cost line gives the cost 0, and a cost line without a
// number at its start gives 0 as well.
//
// Empty lines at the end are no data (an Enter after the last cost, which editors add): the
// trip ends with its last line that holds anything. Empty lines count only once a line that
// holds something follows them, and then as what they stand for, an empty destination or a
// cost of 0; they are held as a count meanwhile, so they need no memory.
//
// True when the input was read to its end, false when a read error ended it; the legs
// whose two lines were read whole before the error are in `list` either way, and empty
// lines just before the error are no data either.
bool readLegs(std::istream& in, Itinerary& list);
