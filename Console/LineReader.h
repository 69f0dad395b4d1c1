#pragma once

#include <iosfwd>
#include <string>

// Reading whole lines from a file or the console, the same on every platform.

// How a read of one line ended.
enum class LineRead {
    line,  // `line` holds a line
    end,   // nothing was left to read
    error, // the input failed; reading on would fail again
};

// Reads one line into `line`, without its line end: LF, or CR LF on every platform. Every
// other byte, NUL included, is kept. A last line without a line end at the end of the input
// is a line. A line that a read error cuts is none: it is dropped, `line` is left empty and
// the error is reported, by this read and every one after it.
//
// Memory running out is not taken for the end or an error: std::bad_alloc comes out of the
// call, with `line` holding what was read so far and the stream in a failed state. Callers
// that carry on call discardLine first.
LineRead readLine(std::istream& in, std::string& line);

// After a read that ran out of memory: frees `line`, clears the stream's state and skips
// the rest of the line up to its line end, without needing memory.
void discardLine(std::istream& in, std::string& line);
