#include "Console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct LineCase {
    const char* why;
    std::string typed;
    std::vector<std::string> lines;
};

TEST(ReadLine, TakesLfAndCrLfAsLineEndsAndKeepsEveryOtherByte) {
    const LineCase cases[] = {
        {"CR LF is one line end", "A\r\nRack\r\n", {"A", "Rack"}},
        {"a last line without a line end still counts", "A\nRack", {"A", "Rack"}},
        {"a CR not before LF is kept", "R\rack\nA\r", {"R\rack", "A\r"}},
        {"only the last CR belongs to the line end", "A\r\r\n", {"A\r"}},
        {"empty lines are lines", "\n\r\n", {"", ""}},
        {"no input, no line", "", {}},
        {"tabs, blanks and high bytes kept", " \tCaf\xe9 \n", {" \tCaf\xe9 "}},
    };
    for (const LineCase& row : cases) {
        std::istringstream in(row.typed);
        std::vector<std::string> lines;
        std::string line;
        while (readLine(in, line)) {
            lines.push_back(line);
        }
        EXPECT_EQ(lines, row.lines) << row.why;
        EXPECT_EQ(line, "") << row.why;
    }
}

} // namespace
