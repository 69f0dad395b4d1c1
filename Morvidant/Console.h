#pragma once

#include <iosfwd>
#include <string>

// Line input from the console, the same on every platform.

// Reads one line into `line`, without its line end: LF, or CR LF on every platform. Every
// other byte is kept. False, with `line` empty, when nothing could be extracted: at the end
// of the input, or after a read error, which ends it the same way.
bool readLine(std::istream& in, std::string& line);
