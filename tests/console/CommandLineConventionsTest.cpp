/*
 * Checks that asksForHelp takes "--help" only as a whole, exactly spelled argument, by running a
 * table of near misses through one loop.
 */
#include "CommandLineConventions.h"

#include <gtest/gtest.h>

namespace {

struct ArgumentCase {
    const char* why;
    const char* argument;
    bool asks;
};

// What "/?" means differs between the platforms; the end-to-end cases hold each side to it.
// These rows hold on both.
TEST(AsksForHelp, TakesOnlyTheWholeOptionOnEveryPlatform) {
    // A match on abbreviations would accept --hel, one that stops after six characters would
    // accept --helpful, and a substring search x--help.
    const ArgumentCase cases[] = {
        {"the option itself", "--help", true},
        {"a longer word is no option", "--helpful", false},
        {"a prefix is no abbreviation", "--hel", false},
        {"one dash is another argument", "-help", false},
        {"the end of options is ignored like any argument", "--", false},
        {"an empty argument", "", false},
        {"case counts", "--HELP", false},
        {"a trailing blank counts", "--help ", false},
        {"the option is not searched for inside an argument", "x--help", false},
        {"the Windows word is not taken for the sign", "/help", false},
        {"a dash before the question mark is another argument", "-?", false},
        {"the question mark alone", "?", false},
        {"more after the Windows sign", "/?x", false},
        {"the Windows sign twice", "/?/?", false},
    };
    for (const ArgumentCase& row : cases) {
        // EXPECT_EQ lets the later rows run after a mismatch, and the quotes make an empty
        // argument or a trailing blank visible in the message.
        EXPECT_EQ(asksForHelp(row.argument), row.asks) << row.why << ": \"" << row.argument << '"';
    }
}

} // namespace
