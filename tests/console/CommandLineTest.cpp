#include "CommandLine.h"

#include "CommandLineConventions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

void writeStandInText(std::ostream& out) {
    out << "Does one thing,\nin two lines.\n";
}

// A program that is neither of the two, so that nothing of theirs can stand in for what it is
// given.
const CommandLineProgram standIn = {"stand-in", "9.8.7", writeStandInText};

// The usage of the stand-in as the platform writes it (CommandLineConventions: the help
// options, the file ending, the manual's place).
std::string standInUsage() {
    std::ostringstream manual;
    writeManualPlace(manual, "stand-in");
    return std::string("Usage: stand-in") + programFileEnding() + " [" + helpOptions() +
           " | --version]\nDoes one thing,\nin two lines.\nThe manual: " + manual.str() + ".\n";
}

struct CommandLineCase {
    const char* why;
    std::vector<const char*> arguments; // after the program's own path
    CommandLineAnswer answer;
    std::string written;
};

TEST(AnswerCommandLine, WritesTheVersionOrTheUsageOfTheProgramItIsGiven) {
    const std::string version = "stand-in 9.8.7\n";
    const CommandLineCase cases[] = {
        {"no argument: the program does its work", {}, CommandLineAnswer::none, ""},
        {"the version", {"--version"}, CommandLineAnswer::version, version},
        {"the usage", {"--help"}, CommandLineAnswer::usage, standInUsage()},
        {"the first that asks wins, the version",
         {"--version", "--help"},
         CommandLineAnswer::version,
         version},
        {"the first that asks wins, the usage",
         {"--help", "--version"},
         CommandLineAnswer::usage,
         standInUsage()},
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
        std::vector<const char*> argv = {"/path/to/--help"};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        std::ostringstream out;
        const CommandLineAnswer answer =
            answerCommandLine(static_cast<int>(argv.size()), argv.data(), standIn, out);
        EXPECT_EQ(answer, row.answer) << row.why;
        EXPECT_EQ(out.str(), row.written) << row.why;
    }
}

} // namespace
