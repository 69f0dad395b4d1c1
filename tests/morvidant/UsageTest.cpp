#include "Usage.h"
#include "CommandLine.h"
#include "Dialogue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// In ASCII alone, whatever the locale.
bool isCapitalLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

bool isSmallLetter(char c) {
    return c >= 'a' && c <= 'z';
}

// The letters of the options that the menu lists, in its order, from what the dialogue writes
// before it asks for the first option.
std::vector<std::string> menuLetters() {
    std::istringstream in;
    std::ostringstream out;
    runDialogue(in, out);
    std::vector<std::string> letters;
    std::istringstream menu(out.str());
    for (std::string line; std::getline(menu, line);) {
        // An option's line: its capital letter, a full stop and a blank.
        if (line.size() >= 3 && isCapitalLetter(line[0]) && line.compare(1, 2, ". ") == 0) {
            letters.emplace_back(1, line[0]);
        }
    }
    return letters;
}

std::vector<std::string> usageLines() {
    const char* argv[] = {"morvidant", "--help"};
    std::ostringstream out;
    answerCommandLine(2, argv, morvidantCommandLine, out);
    std::vector<std::string> lines;
    std::istringstream usage(out.str());
    for (std::string line; std::getline(usage, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The usage tells what each option does ("A adds a system, B ..."): a menu with an option
// that the usage leaves out, or one that the usage names and the menu lacks, fails here.
TEST(Usage, NamesEveryOptionOfTheMenuInItsOrder) {
    const std::vector<std::string> lines = usageLines();
    ASSERT_GE(lines.size(), 3U);
    std::string text; // what it does, its lines joined again
    for (std::size_t index = 1; index + 1 < lines.size(); ++index) {
        text += (index > 1 ? " " : "") + lines[index];
    }
    std::vector<std::string> named;
    // An option named: after a colon or a comma and a blank, its capital letter alone, then
    // a blank and the small letter that begins what it does (", B adds").
    for (std::size_t at = 0; at + 4 < text.size(); ++at) {
        if ((text[at] == ':' || text[at] == ',') && text[at + 1] == ' ' &&
            isCapitalLetter(text[at + 2]) && text[at + 3] == ' ' && isSmallLetter(text[at + 4])) {
            named.emplace_back(1, text[at + 2]);
        }
    }
    EXPECT_EQ(named, menuLetters()) << text;
    EXPECT_EQ(menuLetters().size(), menuOptionCount());
}

// However many options the menu has, what the usage says of them is wrapped.
TEST(Usage, KeepsItsTextWithinSeventyTwoColumns) {
    const std::vector<std::string> lines = usageLines();
    for (std::size_t index = 1; index + 1 < lines.size(); ++index) {
        EXPECT_LE(lines[index].size(), 72U) << lines[index];
    }
}

} // namespace
