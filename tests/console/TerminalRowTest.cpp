#include "TerminalRow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// What the row holds after each of the writes, in order.
struct RowCase {
    const char* name;
    std::vector<std::string> writes;
    std::string row;
};

// A failing case names itself.
void PrintTo(const RowCase& rowCase, std::ostream* out) {
    *out << rowCase.name;
}

class TerminalRowTest : public testing::TestWithParam<RowCase> {};

TEST_P(TerminalRowTest, HoldsWhatWasWrittenSinceTheLastLineEnd) {
    TerminalRow row;
    for (const std::string& written : GetParam().writes) {
        row.take(written);
    }
    EXPECT_EQ(std::string(row.text()), GetParam().row) << GetParam().name;
}

const std::string full(TerminalRow::capacity, 'x');

INSTANTIATE_TEST_SUITE_P(
    Rows, TerminalRowTest,
    testing::Values(
        // A prompt written at the start of a row.
        RowCase{"prompt", {"Option: "}, "Option: "},
        // The menu's lines before it leave nothing.
        RowCase{"after lines", {"MORVIDANT\nD. Quit\nEnter", " name: "}, "Enter name: "},
        // A write that ends with its line end leaves the row empty.
        RowCase{"line end last", {"Ok.\n"}, ""},
        // Pieces of one row join.
        RowCase{"pieces", {"En", "ter", ": "}, "Enter: "},
        // A row longer than it holds keeps its last bytes: one write alone...
        RowCase{"one long write", {"ab" + full}, full},
        // ... or a write that overflows what it holds already.
        RowCase{"overflowing", {"abc", full.substr(2)}, "bc" + full.substr(2)}),
    [](const testing::TestParamInfo<RowCase>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = (c == ' ' || c == '.') ? '_' : c;
        }
        return name;
    });

TEST(TerminalRowClear, EmptiesTheRow) {
    TerminalRow row;
    row.take("Enter system name: ");
    row.clear();
    EXPECT_EQ(row.text(), "");
}

} // namespace
