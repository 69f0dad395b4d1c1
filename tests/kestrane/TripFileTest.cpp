#include "TripFile.h"
#include "Itinerary.h"

#include <gtest/gtest.h>

#include <istream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

// Yields `content`, then fails the next read the way a failing disk does.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string content) : content(std::move(content)) {
        setg(this->content.data(), this->content.data(),
             this->content.data() + this->content.size());
    }

protected:
    int_type underflow() override { throw std::runtime_error("read error"); }

private:
    std::string content;
};

std::string reportOf(std::istream& in) {
    Itinerary list;
    readLegs(in, list);
    std::ostringstream out;
    list.print(out);
    return out.str();
}

TEST(ReadLegs, ReadErrorEndsTheReadingLikeTheEndOfTheFile) {
    FailingBuffer buffer("Paris\n250.5\nRome\n10");
    std::istream in(&buffer);
    EXPECT_EQ(reportOf(in), "Destination: Paris, Cost: $250.5\n"
                            "Destination: Rome, Cost: $10\n"
                            "Total Cost: $260.5\n");
    EXPECT_TRUE(in.bad());
}

TEST(ReadLegs, ReadErrorBeforeAnyByteGivesAnEmptyTrip) {
    FailingBuffer buffer("");
    std::istream in(&buffer);
    EXPECT_EQ(reportOf(in), "Total Cost: $0\n");
}

struct LineCase {
    const char* why;
    std::string input;
    std::vector<std::string> lines;
};

TEST(ReadLine, TakesLfAndCrLfAsLineEndsAndKeepsEveryOtherByte) {
    const LineCase cases[] = {
        {"CR LF is one line end", "a\r\nb\r\n", {"a", "b"}},
        {"LF alone", "a\nb", {"a", "b"}},
        {"a CR not before LF is kept", "a\rb\nc\r", {"a\rb", "c\r"}},
        {"only the last CR belongs to the line end", "a\r\r\n", {"a\r"}},
        {"an empty line is a line", "\n\r\n", {"", ""}},
        {"nothing at all is no line", "", {}},
        {"NUL and high bytes kept", std::string("\0\xff\t\n", 4), {std::string("\0\xff\t", 3)}},
    };
    for (const LineCase& row : cases) {
        std::istringstream in(row.input);
        std::vector<std::string> lines;
        std::string line;
        while (readLine(in, line)) {
            lines.push_back(line);
        }
        EXPECT_EQ(lines, row.lines) << row.why;
    }
}

} // namespace
