// Writes to standard output through the console library as the programs do, one write per
// argument, so that a test can see what a terminal, a pipe or a file is sent: `shown:HEX`
// through writeStandardOutput (each control in its visible form at a terminal), `as-is:HEX`
// through writeStandardOutputAsIs (as a line editor draws); then finishStandardOutput. HEX is
// the write's bytes in hexadecimal, two digits each. `wait` reads standard input to its end
// (or its failure) first: until a terminal hangs up, say.
//
// Usage: terminal_writes WRITE...
// Ends with status 0, 1 when a write fails, 2 on an argument it cannot read.

#include "StandardStreams.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The bytes that `hex` spells, or false when it spells none.
bool parseHex(std::string_view hex, std::string& bytes) {
    if (hex.size() % 2 != 0) {
        return false;
    }
    for (std::size_t at = 0; at < hex.size(); at += 2) {
        const std::string pair(hex.substr(at, 2));
        char* end = nullptr;
        const unsigned long byte = std::strtoul(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2) {
            return false;
        }
        bytes.push_back(static_cast<char>(byte));
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "wait") {
            char buffer[64];
            const char* reason = nullptr;
            while (readStandardInput(buffer, sizeof buffer, reason) > 0) {
            }
            continue;
        }
        const std::size_t colon = argument.find(':');
        std::string bytes;
        if (colon == std::string_view::npos || !parseHex(argument.substr(colon + 1), bytes)) {
            return 2;
        }
        const std::string_view how = argument.substr(0, colon);
        const char* reason = nullptr;
        bool written = false;
        if (how == "shown") {
            written = writeStandardOutput(bytes.data(), bytes.size(), reason);
        } else if (how == "as-is") {
            written = writeStandardOutputAsIs(bytes.data(), bytes.size(), reason);
        } else {
            return 2;
        }
        if (!written) {
            return 1;
        }
    }
    finishStandardOutput();
    return 0;
}
