#include "Usage.h"
#include "CommandLine.h"
#include "Dialogue.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The letters of the options that the menu lists, in its order, from what the dialogue writes
// before it asks for the first option.
std::vector<std::string> menuLetters() {
    std::istringstream in;
    std::ostringstream out;
    runDialogue(in, out);
    std::vector<std::string> letters;
    const std::regex optionLine("^([A-Z])\\. ");
    std::istringstream menu(out.str());
    for (std::string line; std::getline(menu, line);) {
        std::smatch match;
        if (std::regex_search(line, match, optionLine)) {
            letters.push_back(match[1]);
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
    const std::regex namedOption("[:,] ([A-Z]) [a-z]");
    for (std::sregex_iterator match(text.begin(), text.end(), namedOption), end; match != end;
         ++match) {
        named.push_back((*match)[1]);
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
