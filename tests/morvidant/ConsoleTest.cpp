/*
 * Checks how readLine splits input into lines, by the text it hands back and the bool it returns.
 * One test breaks the stream partway with a buffer that throws, the other runs a table of inputs
 * and collects lines until the first false. Both require the line to be empty after that false.
 */
#include "Console.h"

#include <gtest/gtest.h>

#include <istream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

// Yields `typed`, then fails the next read the way a broken terminal or pipe does.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string typed) : typed(std::move(typed)) {
        // The parameter of the same name has been moved from, so the read pointers must be taken
        // from the member, which owns the characters.
        setg(this->typed.data(), this->typed.data(), this->typed.data() + this->typed.size());
    }

protected:
    // Reached once the characters set up in the constructor are used up.
    int_type underflow() override { throw std::runtime_error("read error"); }

private:
    std::string typed;
};

TEST(ReadLine, ReadErrorEndsTheInputLikeItsEnd) {
    FailingBuffer buffer("A\nRack");
    std::istream in(&buffer);
    std::string line;
    ASSERT_TRUE(readLine(in, line));
    EXPECT_EQ(line, "A");
    ASSERT_TRUE(readLine(in, line)) << "the line read before the error still counts";
    EXPECT_EQ(line, "Rack");
    EXPECT_FALSE(readLine(in, line));
    EXPECT_EQ(line, "");
}

struct LineCase {
    const char* why;
    std::string typed;
    std::vector<std::string> lines;
};

TEST(ReadLine, TakesLfAndCrLfAsLineEndsAndKeepsEveryOtherByte) {
    // In the row with two CRs, the LF and the CR next to it go, leaving A and one CR.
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
