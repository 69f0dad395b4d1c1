/*
 * Checks the conventions of both platforms: which arguments ask for help, and the exact words that
 * name the help options and the manual's place. One table of arguments is put to both objects,
 * with an expected answer for each. What the conventions write to a stream is caught in a string
 * and compared whole.
 */
#include "CommandLineConventions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// One argument and the answer expected under each platform's conventions: "/?" is false for POSIX
// and true for Windows.
struct ArgumentCase {
    const char* why;
    const char* argument;
    bool onPosix;
    bool onWindows;
};

// Both platforms' conventions are compiled everywhere, so each is held here on every
// platform; the end-to-end cases hold the program's own to its platform.
TEST(AsksForHelp, TakesOnlyTheWholeOptionOfEachPlatform) {
    const ArgumentCase cases[] = {
        {"the option itself", "--help", true, true},
        {"the Windows sign: a path on POSIX", "/?", false, true},
        {"a longer word is no option", "--helpful", false, false},
        {"a prefix is no abbreviation", "--hel", false, false},
        {"one dash is another argument", "-help", false, false},
        {"the end of options is ignored like any argument", "--", false, false},
        {"an empty argument", "", false, false},
        {"case counts", "--HELP", false, false},
        {"a trailing blank counts", "--help ", false, false},
        {"the option is not searched for inside an argument", "x--help", false, false},
        {"the Windows word is not taken for the sign", "/help", false, false},
        {"a dash before the question mark is another argument", "-?", false, false},
        {"the question mark alone", "?", false, false},
        {"more after the Windows sign", "/?x", false, false},
        {"the Windows sign twice", "/?/?", false, false},
    };
    // A failed EXPECT_EQ does not end the loop, so one run tells of every wrong row; the message
    // names the platform and the argument.
    for (const ArgumentCase& row : cases) {
        EXPECT_EQ(posixCommandLineConventions.asksForHelp(row.argument), row.onPosix)
            << "POSIX, " << row.why << ": \"" << row.argument << '"';
        EXPECT_EQ(windowsCommandLineConventions.asksForHelp(row.argument), row.onWindows)
            << "Windows, " << row.why << ": \"" << row.argument << '"';
    }
}

std::string helpOptions(const CommandLineConventions& conventions) {
    std::ostringstream out;
    conventions.writeHelpOptions(out);
    return out.str();
}

std::string manualPlace(const CommandLineConventions& conventions, const char* program) {
    std::ostringstream out;
    conventions.writeManualPlace(out, program);
    return out.str();
}

TEST(CommandLineConventions, NameTheHelpOptionsAndTheManualAsEachPlatformDoes) {
    EXPECT_EQ(helpOptions(posixCommandLineConventions), "--help");
    EXPECT_EQ(helpOptions(windowsCommandLineConventions), "/? | --help");
    EXPECT_EQ(manualPlace(posixCommandLineConventions, "stand-in"),
              "man stand-in (on Windows, README.txt beside stand-in.exe)");
    EXPECT_EQ(manualPlace(windowsCommandLineConventions, "stand-in"),
              "README.txt beside stand-in.exe");
}

} // namespace
