#pragma once

#include <iosfwd>

struct CommandLineConventions;

// What a console program's command line may ask for besides its work: its version, or a short
// usage. Both programs answer it here, each describing itself with a CommandLineProgram.

// A program as its command line tells of it.
struct CommandLineProgram {
    const char* name;    // as a user types it, without the platform's file ending: "kestrane"
    const char* version; // "1.0.0"
    // Writes what the program does, whole lines each ended by LF: the usage's lines between
    // its first, which names the program and its options, and its last, which names the
    // manual.
    void (*writeUsageText)(std::ostream& out);
};

// What the command line asked for and was written.
enum class CommandLineAnswer {
    none,    // nothing: the program does its work
    version, // its version
    usage,   // its usage
};

// Writes "<name> <version>" for --version, or the usage for an argument that asks for help
// (asksForHelp: --help, and /? on Windows), to `out`, for the first argument that is either,
// and says which it wrote; once it wrote one, the program is done. Every other argument is
// ignored. The usage names the program, its help options and its manual as the platform does
// (CommandLineConventions: kestrane.exe and /? on Windows).
CommandLineAnswer answerCommandLine(int argc, const char* const argv[],
                                    const CommandLineProgram& program, std::ostream& out);

// The same under the given platform's `conventions`, whichever the program was built for: so
// the tests write the Windows usage natively.
CommandLineAnswer answerCommandLine(int argc, const char* const argv[],
                                    const CommandLineProgram& program, std::ostream& out,
                                    const CommandLineConventions& conventions);

// What a program says on standard error when `answer`, not none, could not be written:
// "cannot write the version", "cannot write the usage".
const char* answerWriteFailure(CommandLineAnswer answer);
