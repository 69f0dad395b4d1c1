#pragma once

#include <string>
#include <string_view>

// Reading a cost line as a number, the same with every standard library.

// The cost that a cost line gives: the number at its start as formatted input of a double
// reads it in the classic locale (as libstdc++'s streams do). Blanks are skipped, then an
// optional sign, digits with at most one decimal point and an optional exponent are read;
// the rest of the line is ignored. 0 when no number stands there, or when what stands
// there cannot be read whole ("-", "1e+"); a number too large for a double gives the
// largest double of its sign. Hexadecimal numbers, "inf" and "nan" are no numbers. The
// value is correctly rounded. Needs no memory.
double readCost(const std::string& line);
