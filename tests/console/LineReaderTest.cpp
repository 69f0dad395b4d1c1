/*
 * Checks how readLine splits a stream into lines and how it tells the end of input, a read error
 * and exhausted memory apart. Each test puts an istream over a string or a scripted buffer and
 * calls readLine again and again with the same string, so what one call leaves in the stream or
 * the string shows in the next. After a bad_alloc, discardLine has to run before reading goes on,
 * or the tail of the lost line would pass for a line.
 */
#include "LineReader.h"

#include "FailingBuffer.h"

#include <gtest/gtest.h>

#include <istream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

// Yields `content`, then runs out of memory once; then yields `rest` and ends.
class MemoryFailingBuffer : public std::streambuf {
public:
    MemoryFailingBuffer(std::string content, std::string rest)
        : content(std::move(content)), rest(std::move(rest)) {
        // The parameter of the same name was moved from, so `this->` is needed to reach the
        // member. The get area points into that member's storage, which must stay unchanged while
        // it is read.
        setg(this->content.data(), this->content.data(),
             this->content.data() + this->content.size());
    }

protected:
    int_type underflow() override {
        // The count goes up before the throw, so the next call moves on to `rest` instead of
        // failing again.
        switch (underflows++) {
        case 0:
            throw std::bad_alloc();
        case 1:
            setg(rest.data(), rest.data(), rest.data() + rest.size());
            // Underflow hands back the current character without consuming it, so `rest` must hold
            // at least one byte.
            return traits_type::to_int_type(rest.front());
        default:
            return traits_type::eof();
        }
    }

private:
    std::string content;
    std::string rest;
    int underflows = 0;
};

struct LineCase {
    const char* why;
    std::string input;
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
        {"NUL, tabs, blanks and high bytes kept",
         std::string(" \tCaf\xe9\0 \n", 9),
         {std::string(" \tCaf\xe9\0 ", 8)}},
    };
    for (const LineCase& row : cases) {
        std::istringstream in(row.input);
        std::vector<std::string> lines;
        std::string line;
        LineRead read = LineRead::line;
        // The loop stops at an error as well as at the end; the first check after it tells which
        // it was.
        while ((read = readLine(in, line)) == LineRead::line) {
            lines.push_back(line);
        }
        EXPECT_EQ(read, LineRead::end) << row.why;
        EXPECT_EQ(lines, row.lines) << row.why;
        EXPECT_EQ(line, "") << row.why;
    }
}

TEST(ReadLine, ALineThatAReadErrorCutsIsDropped) {
    FailingBuffer buffer("A\nRack");
    std::istream in(&buffer);
    std::string line;
    ASSERT_EQ(readLine(in, line), LineRead::line);
    EXPECT_EQ(line, "A");
    EXPECT_EQ(readLine(in, line), LineRead::error) << "the part read before the error is no line";
    EXPECT_EQ(line, "");
    EXPECT_EQ(readLine(in, line), LineRead::error) << "the error stays";
}

TEST(ReadLine, ReadErrorAtALineStartIsNoLine) {
    // The LF is consumed before the read fails, so no byte of a new line has come and the failure
    // could be mistaken for a plain end.
    FailingBuffer buffer("A\n");
    std::istream in(&buffer);
    std::string line;
    ASSERT_EQ(readLine(in, line), LineRead::line);
    EXPECT_EQ(readLine(in, line), LineRead::error) << "not the end of the input";
    EXPECT_EQ(in.exceptions(), std::ios::goodbit) << "the stream's exceptions are restored";
}

TEST(ReadLine, MemoryRunningOutIsNeitherTheEndNorAnError) {
    MemoryFailingBuffer buffer("A\nRack with a long na", "me\nB\n");
    std::istream in(&buffer);
    std::string line;
    ASSERT_EQ(readLine(in, line), LineRead::line);
    EXPECT_THROW(readLine(in, line), std::bad_alloc);
    EXPECT_EQ(in.exceptions(), std::ios::goodbit) << "the stream's exceptions are restored";
    // Memory ran out after "Rack with a long na"; this skips "me" and its LF, so the next line is
    // "B".
    discardLine(in, line);
    EXPECT_EQ(line, "");
    ASSERT_EQ(readLine(in, line), LineRead::line) << "the rest of the lost line is skipped";
    EXPECT_EQ(line, "B");
    EXPECT_EQ(readLine(in, line), LineRead::end);
}

} // namespace
