#pragma once

#include <iosfwd>

// How a run of the report ended, which decides whether the console is held and the status.
enum class TripOutcome {
    reported, // the whole trip was reported
    noFile,   // "input.txt" could not be opened, or is a directory: the error line alone
    unread,   // a read error came at the file's first read: the read error line alone
    cutShort, // a read error ended the file early: the legs before it, then an error line
    noMemory, // memory ran out: the lines already written, then an error line
};

// Reads the trip in "input.txt" and writes its report to `out`, or the error line that
// says why it cannot. What was built is freed before the memory error line is written, and
// that line needs no memory itself.
TripOutcome reportTrip(std::ostream& out);

// Whether the console is held for a key after `outcome`: after every report, cut short or
// not; never when nothing of the trip was read.
bool pausesAfter(TripOutcome outcome);

// The program's exit status after `outcome`: 0 for a report or a missing file, 1 for a read
// error (at the first read or later) or memory running out.
int exitStatus(TripOutcome outcome);
