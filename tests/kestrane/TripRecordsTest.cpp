/*
 * Checks how readLegs pairs lines into legs, destination first and cost second, by printing the
 * filled list and comparing it with legLine and totalLine text. One table ends in a read error,
 * the others at the plain end of input, and the returned flag must tell the two apart. Much of the
 * data concerns lines that are empty or hold only spaces and tabs: they count as data when a line
 * with other content follows, and are dropped when nothing but such lines remains.
 */
#include "TripRecords.h"
#include "Itinerary.h"

#include "FailingBuffer.h"
#include "ReportModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <istream>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

using kestrane::legLine;
using kestrane::totalLine;

// The report of what readLegs made of `in`, and whether it read `in` to its end.
std::string reportOf(std::istream& in, bool& readToEnd) {
    // A fresh list for each call keeps the legs of one row out of the next row's report.
    Itinerary list;
    readToEnd = readLegs(in, list);
    std::ostringstream out;
    list.print(out);
    return out.str();
}

TEST(ReadLegs, AReadErrorKeepsOnlyTheLegsReadWhole) {
    // Blank lines just before the error add no leg, and they do not complete one either: Rome
    // followed by an empty line is dropped here, whereas the same lines at the plain end of input
    // give Rome at cost 0. In the last row the blank destination is followed by a cost line, but
    // that line is cut, so the pair is dropped as well.
    const struct {
        const char* why;
        std::string before; // what is read before the error
        std::string report;
    } cases[] = {
        {"a cost line cut", "Paris\n250.5\nRome\n10",
         legLine("Paris", "250.5") + totalLine("250.5")},
        {"a destination read whole, its cost line never", "Paris\n250.5\nRome\n",
         legLine("Paris", "250.5") + totalLine("250.5")},
        {"a destination line cut", "Paris\n250.5\nRo",
         legLine("Paris", "250.5") + totalLine("250.5")},
        {"at a record's end", "Paris\n250.5\nRome\n100\n",
         legLine("Paris", "250.5") + legLine("Rome", "100") + totalLine("350.5")},
        {"before any byte", "", totalLine("0")},
        {"empty lines before it are no data", "Paris\n250.5\n\n\n",
         legLine("Paris", "250.5") + totalLine("250.5")},
        {"nor is an empty line after a destination its cost line", "Paris\n250.5\nRome\n\n",
         legLine("Paris", "250.5") + totalLine("250.5")},
        {"nor are lines of blanks", "Paris\n250.5\n \n\t\n",
         legLine("Paris", "250.5") + totalLine("250.5")},
        {"a blank destination whose cost line is cut", "Paris\n250.5\n  \n10",
         legLine("Paris", "250.5") + totalLine("250.5")},
    };
    for (const auto& row : cases) {
        // The stream keeps a pointer to the buffer, so the buffer is declared first and outlives
        // it.
        FailingBuffer buffer(row.before);
        std::istream in(&buffer);
        bool readToEnd = true;
        EXPECT_EQ(reportOf(in, readToEnd), row.report) << row.why;
        EXPECT_FALSE(readToEnd) << row.why;
    }
}

TEST(ReadLegs, BlankLinesAtTheEndAreNoData) {
    // Pairing is by position alone. With one empty line between legs, the lines Paris, 1, empty,
    // Rome, 2 pair as Paris with 1, empty with Rome, and 2 with nothing; Rome is no number and
    // reads as 0, so the total is 1. In the row of held lines, empty pairs with a space, two tabs
    // with empty, and X with nothing, giving three legs at 0. A CR that no LF follows is content,
    // so it turns the blank line before it into a destination and serves as its cost line, read as
    // 0.
    const struct {
        const char* why;
        std::string file;
        std::string report;
    } cases[] = {
        {"an Enter after the last cost", "Paris\n250.5\nRome\n100\n\n",
         legLine("Paris", "250.5") + legLine("Rome", "100") + totalLine("350.5")},
        {"three of them, in CR LF", "Paris\r\n250.5\r\n\r\n\r\n\r\n",
         legLine("Paris", "250.5") + totalLine("250.5")},
        {"a last line of a lone CR holds something", "Paris\n250.5\n\n\r",
         legLine("Paris", "250.5") + legLine("", "0") + totalLine("250.5")},
        {"only empty lines", "\n\r\n\n", totalLine("0")},
        {"a last destination before them still costs 0", "Paris\n250.5\nRome\n\n\n",
         legLine("Paris", "250.5") + legLine("Rome", "0") + totalLine("250.5")},
        // Before a line that holds something, empty lines are what they stand for.
        {"an empty destination before a cost is a leg", "Rome\n100\n\n5\n",
         legLine("Rome", "100") + legLine("", "5") + totalLine("105")},
        {"an empty cost line costs 0", "Paris\n\nRome\n5\n\n",
         legLine("Paris", "0") + legLine("Rome", "5") + totalLine("5")},
        {"two empty lines between legs are a leg", "Paris\n1\n\n\nRome\n2\n",
         legLine("Paris", "1") + legLine("", "0") + legLine("Rome", "2") + totalLine("3")},
        {"one empty line between legs shifts the pairs", "Paris\n1\n\nRome\n2\n",
         legLine("Paris", "1") + legLine("", "0") + legLine("2", "0") + totalLine("1")},
        // Lines of spaces and tabs, as cmd's echo and hand editing leave them, are blank too.
        {"a blank and a tab after the last cost", "Paris\n100\n \n\t\n",
         legLine("Paris", "100") + totalLine("100")},
        {"blank lines and empty ones mixed, in CR LF", "Paris\r\n1\r\n\r\n \t \r\n\r\n\t\r\n",
         legLine("Paris", "1") + totalLine("1")},
        {"a last blank line without a line end", "Paris\n1\n\t ",
         legLine("Paris", "1") + totalLine("1")},
        {"a long blank line, beyond a short string", "Paris\n1\n" + std::string(40, ' ') + "\n",
         legLine("Paris", "1") + totalLine("1")},
        {"only blank lines", " \n\t\n\n", totalLine("0")},
        {"a last destination before them still costs 0", "Paris\n1\nRome\n \n",
         legLine("Paris", "1") + legLine("Rome", "0") + totalLine("1")},
        // A blank line before one that holds something else is data, kept byte for byte.
        {"a blank destination before a cost is a leg", "Rome\n100\n \t \n5\n",
         legLine("Rome", "100") + legLine(" \t ", "5") + totalLine("105")},
        {"a blank cost line costs 0", "Paris\n \t\nRome\n5\n \n",
         legLine("Paris", "0") + legLine("Rome", "5") + totalLine("5")},
        {"a long blank destination is kept whole", std::string(40, ' ') + "\n5\n",
         legLine(std::string(40, ' '), "5") + totalLine("5")},
        {"empty and blank lines held come in their order", "\n \n\t\t\n\nX\n",
         legLine("", "0") + legLine("\t\t", "0") + legLine("X", "0") + totalLine("0")},
        // Only spaces and tabs are blanks.
        {"a last line of a lone CR after blank lines", "Paris\n1\n \n\r",
         legLine("Paris", "1") + legLine(" ", "0") + totalLine("1")},
        {"a last line of a vertical tab holds something", "Paris\n1\n\v\n",
         legLine("Paris", "1") + legLine("\v", "0") + totalLine("1")},
        {"a no-break space holds something", "Paris\n1\n\xc2\xa0\n",
         legLine("Paris", "1") + legLine("\xc2\xa0", "0") + totalLine("1")},
    };
    for (const auto& row : cases) {
        std::istringstream in(row.file);
        // Starts false, the opposite of what each row expects, since blank lines dropped at the
        // end still count as reading to the end.
        bool readToEnd = false;
        EXPECT_EQ(reportOf(in, readToEnd), row.report) << row.why;
        EXPECT_TRUE(readToEnd) << row.why;
    }
}

TEST(ReadLegs, TheEndOfTheFileIsNoError) {
    // Rome has neither a line end nor a cost line, yet it counts as a leg at 0 because the input
    // ended without an error.
    std::istringstream in("Paris\n250.5\nRome");
    bool readToEnd = false;
    EXPECT_EQ(reportOf(in, readToEnd),
              legLine("Paris", "250.5") + legLine("Rome", "0") + totalLine("250.5"));
    EXPECT_TRUE(readToEnd);
}

} // namespace
