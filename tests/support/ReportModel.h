#pragma once

#include "ProgramTexts.h"

#include <string>

// Kestrane's report as the C++ tests build it whole, from the texts of tests/lib/texts.py
// (ProgramTexts.h is generated from it), line by line as texts.py's report() does.

namespace kestrane {

// The report's line for a leg, its cost written as the report writes it ("250.5", "1e+06").
inline std::string legLine(const std::string& destination, const std::string& writtenCost) {
    return texts::destinationLabel + destination + texts::costLabel + writtenCost + "\n";
}

// The report's last line.
inline std::string totalLine(const std::string& writtenTotal) {
    return texts::totalLabel + writtenTotal + "\n";
}

} // namespace kestrane
