/*
 * Runs answerCommandLine for a made-up program and compares both the answer it returns and the
 * whole text it writes. The first test puts a table of command lines to each platform's
 * conventions, passed in explicitly, so both are checked wherever it runs. The second leaves the
 * conventions out and expects the text that the platform's own give.
 */
#include "CommandLine.h"

#include "CommandLineConventions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Ends its own last line: the expected usages have the manual's line straight after this text.
void writeStandInText(std::ostream& out) {
    out << "Does one thing,\nin two lines.\n";
}

// A program that is neither of the two, so that nothing of theirs can stand in for what it is
// given.
const CommandLineProgram standIn = {"stand-in", "9.8.7", writeStandInText};

// The usage of the stand-in under each platform's conventions, whole.
const std::string posixUsage =
    "Usage: stand-in [--help | --version]\nDoes one thing,\nin two lines.\n"
    "The manual: man stand-in (on Windows, README.txt beside stand-in.exe).\n";
const std::string windowsUsage =
    "Usage: stand-in.exe [/? | --help | --version]\nDoes one thing,\nin two lines.\n"
    "The manual: README.txt beside stand-in.exe.\n";

struct CommandLineCase {
    const char* why;
    std::vector<const char*> arguments; // after the program's own path
    CommandLineAnswer answer;
    std::string written;
};

// Holds references, so what a row names must outlive it; the two usages are constants at namespace
// scope.
struct ConventionsCase {
    const char* platform;
    const CommandLineConventions& conventions;
    const std::string& usage;
};

TEST(AnswerCommandLine, WritesTheVersionOrTheUsageOfTheProgramItIsGiven) {
    const std::string version = "stand-in 9.8.7\n";
    const ConventionsCase platforms[] = {
        {"POSIX", posixCommandLineConventions, posixUsage},
        {"Windows", windowsCommandLineConventions, windowsUsage},
    };
    for (const ConventionsCase& platform : platforms) {
        const std::string& usage = platform.usage;
        // Built anew for each platform, because the usage expected in the rows differs between
        // them; the version line does not.
        const CommandLineCase cases[] = {
            {"no argument: the program does its work", {}, CommandLineAnswer::none, ""},
            {"the version", {"--version"}, CommandLineAnswer::version, version},
            {"the usage", {"--help"}, CommandLineAnswer::usage, usage},
            {"the first that asks wins, the version",
             {"--version", "--help"},
             CommandLineAnswer::version,
             version},
            {"the first that asks wins, the usage",
             {"--help", "--version"},
             CommandLineAnswer::usage,
             usage},
            {"other arguments before it are ignored",
             {"report.txt", "-v", "--version"},
             CommandLineAnswer::version,
             version},
            {"near misses ask for nothing",
             {"--helpful", "--ver", "--versions", "-v", "--"},
             CommandLineAnswer::none,
             ""},
        };
        for (const CommandLineCase& row : cases) {
            // The program's own path is no argument, even when it ends in an option's word: the
            // row without arguments still expects no answer and no text.
            std::vector<const char*> argv = {"/path/to/--help"};
            argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
            std::ostringstream out;
            // The count alone marks the end of the arguments, as no null pointer follows the last
            // one here: {"--version"} gives a count of 2.
            const CommandLineAnswer answer = answerCommandLine(
                static_cast<int>(argv.size()), argv.data(), standIn, out, platform.conventions);
            EXPECT_EQ(answer, row.answer) << platform.platform << ", " << row.why;
            EXPECT_EQ(out.str(), row.written) << platform.platform << ", " << row.why;
        }
    }
}

// The program's own conventions are its platform's, whichever that is.
TEST(AnswerCommandLine, AnswersUnderThePlatformsConventionsByDefault) {
    // Asks for the usage because its text differs between the conventions; the version's text is
    // the same under both and could not tell which were used.
    const char* argv[] = {"stand-in", "--help"};
    std::ostringstream byDefault;
    std::ostringstream asThePlatform;
    EXPECT_EQ(answerCommandLine(2, argv, standIn, byDefault), CommandLineAnswer::usage);
    answerCommandLine(2, argv, standIn, asThePlatform, platformCommandLineConventions());
    EXPECT_EQ(byDefault.str(), asThePlatform.str());
}

} // namespace
