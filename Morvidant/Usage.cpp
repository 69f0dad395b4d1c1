#include "Usage.h"

#include "Dialogue.h"

#include <cstddef>
#include <cstring>
#include <ostream>

namespace {

// Words written as lines of at most `width` characters, a blank between two words of a line.
// It holds no text, only the place where the line stands.
class WrappedLines {
public:
    explicit WrappedLines(std::ostream& out) : out(out) {}

    // Writes the words of `text`, which are separated by single blanks, with `after` joined
    // to the last of them.
    void write(const char* text, const char* after = "") {
        while (true) {
            const char* blank = std::strchr(text, ' ');
            if (blank == nullptr) {
                writeWord(text, std::strlen(text), after);
                return;
            }
            writeWord(text, static_cast<std::size_t>(blank - text), "");
            text = blank + 1;
        }
    }

    // Ends the line that the last word stands on.
    void end() { out << '\n'; }

private:
    // The usage's lines fit an 80-column console with room to spare.
    static constexpr std::size_t width = 72;

    void writeWord(const char* word, std::size_t length, const char* after) {
        const std::size_t wordWidth = length + std::strlen(after);
        if (column == 0) {
            column = wordWidth;
        } else if (column + 1 + wordWidth > width) {
            out << '\n';
            column = wordWidth;
        } else {
            out << ' ';
            column += 1 + wordWidth;
        }
        out.write(word, static_cast<std::streamsize>(length)) << after;
    }

    std::ostream& out;
    std::size_t column = 0; // the characters on the line so far
};

// "A adds a system, B adds ..., D quits.", from the menu's own table, so that a new option
// is told of as soon as the menu has it.
void writeUsageText(std::ostream& out) {
    WrappedLines lines(out);
    lines.write("Builds an order of named systems and their components through a menu on "
                "standard input and output:");
    const std::size_t count = menuOptionCount();
    for (std::size_t index = 0; index < count; ++index) {
        const MenuOptionSummary option = menuOptionSummary(index);
        const char letter[] = {option.letter, '\0'};
        lines.write(letter);
        lines.write(option.summary, index + 1 < count ? "," : ".");
    }
    lines.end();
}

} // namespace

const CommandLineProgram morvidantCommandLine = {"morvidant", PROGRAM_VERSION, writeUsageText};
