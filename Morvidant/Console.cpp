#include "Console.h"

#include <istream>

bool readLine(std::istream& in, std::string& line) {
    line.clear();
    std::getline(in, line);
    // A last line without a line end still counts; only a read that yields nothing fails.
    if (in.fail() && line.empty()) {
        return false;
    }
    const bool endedByLineFeed = in.good();
    if (endedByLineFeed && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}
