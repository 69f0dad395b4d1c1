#pragma once

#include <string>

// The second way CostLine.h reads a cost line, on its own, for the tests to hold to the rule
// on every toolchain: the program itself needs only readCost.

// readCost's reading, always by the C library's strtod: the number's digits are first
// brought to at most a few hundred significant ones and an exponent, in a buffer of fixed
// size, keeping the rounding, so the value is correctly rounded too. readCost reads this
// way where the standard library cannot convert a double from characters (libc++ before
// LLVM 20), and for numbers out of a double's range. Needs no memory.
double readCostByStrtod(const std::string& line);
