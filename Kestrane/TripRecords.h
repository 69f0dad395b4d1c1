#pragma once

#include <iosfwd>

class Itinerary;

// The trip's records: a destination line and then a cost line for each leg. Memory running
// out anywhere in here comes out as std::bad_alloc.

// Reads leg records from `in` up to its end or its first read error and appends them to
// `list` in order. A missing last cost line gives the cost 0, and a cost line without a
// number at its start gives 0 as well.
//
// Blank lines at the end are no data: empty lines (an Enter after the last cost, which
// editors add) and lines of spaces and tabs only (what cmd's echo and hand editing leave).
// The trip ends with its last line that holds anything else. Blank lines count only once
// such a line follows them, and then as what they are, a destination or a cost line kept
// byte for byte; they are held meanwhile, empty ones as a count that needs no memory, and
// the rest as their bytes.
//
// True when the input was read to its end, false when a read error ended it; the legs
// whose two lines were read whole before the error are in `list` either way, and blank
// lines just before the error are no data either.
bool readLegs(std::istream& in, Itinerary& list);
