// Memory running out inside the line editor: every allocation of every key is failed in turn.
// This test program has allocation functions of its own, which fail the allocation that a test
// asks for and none other; so it is a program of its own, apart from the other unit tests.
#include "LineEditor.h"

#include "AllocationFunctions.h"
#include "ScreenModel.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// The allocations still to go before the one that fails; 0 when none is to fail.
std::size_t allocationsBeforeFailure = 0;

} // namespace

void* allocateBlock(std::size_t size) noexcept {
    if (allocationsBeforeFailure > 0 && --allocationsBeforeFailure == 0) {
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}

void releaseBlock(void* block) noexcept {
    std::free(block);
}

namespace {

const std::string prompt = "Enter system name: ";
constexpr int columns = 24;

// Keys of every kind: plain typing and its wrap, edits, moves, the history, Ctrl-V, UTF-8.
const std::vector<std::string> keys = {
    // Answers longer than a string keeps without the heap.
    "Workstation number one",
    "\r",
    // What to write is taken after each key: this one's echo and moves make it grow.
    "A long answer typed in one go\x1b[D\x1b[D\x1b[H\x1b[F\r",
    "Keyboard and mouse of the second desk",
    "\x1b[D",
    "\x1b[D",
    "X",
    "\x1b[H",
    "\x1b[3~",
    "\x1b[F",
    "\x7f",
    "\x17",
    "\x1b[1;5D",
    "\x15",
    "\x1b[A",
    "\x1b[A",
    "\x1b[B",
    "s",
    "\x1b[B",
    "\t\xc3\xa9\xe6\x9d\xb1",
    "\x16\x1b",
    "\x01",
    "\x0b",
    "\x1b[C",
    "\xff",
    "\r",
    "\x1b[A",
    "\r",
    "\x04",
};

struct Typing {
    std::vector<std::string> answers;
    std::vector<std::string> rows;
    int ends = 0;
};

// Types every key; when `failAt` is not 0, the `failAt`-th allocation in byte `failedByte` of
// all the bytes typed fails, the editor must be as it was before that byte, and the byte is
// typed again. `failed` says whether the allocation was reached.
Typing typeAll(std::size_t failedByte, std::size_t failAt, bool& failed) {
    LineEditor editor;
    ScreenModel screen(columns);
    screen.write(prompt);
    editor.startAnswer(prompt, columns);
    Typing run;
    failed = false;
    std::size_t byteNumber = 0;
    for (const std::string& key : keys) {
        for (const char byte : key) {
            const bool failHere = byteNumber++ == failedByte;
            const std::string textBefore = editor.text();
            const std::size_t cursorBefore = editor.cursor();
            const std::string outputBefore = editor.output();
            LineEditor::Step step = LineEditor::Step::editing;
            try {
                allocationsBeforeFailure = failHere ? failAt : 0;
                step = editor.take(byte);
                allocationsBeforeFailure = 0;
            } catch (const std::bad_alloc&) {
                allocationsBeforeFailure = 0;
                failed = true;
                EXPECT_EQ(editor.text(), textBefore)
                    << "byte " << failedByte << ", allocation " << failAt;
                EXPECT_EQ(editor.cursor(), cursorBefore);
                EXPECT_EQ(editor.output(), outputBefore);
                step = editor.take(byte);
            }
            if (step == LineEditor::Step::answered) {
                screen.write(editor.output());
                editor.output().clear();
                run.answers.push_back(editor.answer());
                screen.write(prompt);
                editor.startAnswer(prompt, columns);
            } else if (step == LineEditor::Step::endOfInput) {
                ++run.ends;
            }
        }
        screen.write(editor.output());
        editor.output().clear();
    }
    run.rows = screen.rows();
    EXPECT_EQ(screen.faults(), std::vector<std::string>());
    return run;
}

TEST(LineEditorMemory, ABytesMemoryRunningOutLeavesTheEditorAsItWas) {
    bool failed = false;
    const Typing clean = typeAll(0, 0, failed);
    ASSERT_EQ(clean.answers.size(), 4U);
    std::size_t bytes = 0;
    for (const std::string& key : keys) {
        bytes += key.size();
    }
    std::size_t failures = 0;
    for (std::size_t byte = 0; byte < bytes; ++byte) {
        for (std::size_t failAt = 1;; ++failAt) {
            const Typing run = typeAll(byte, failAt, failed);
            if (!failed) {
                break;
            }
            ++failures;
            // Typed again, the byte has the effect it would have had: every answer and the
            // whole screen come out the same.
            EXPECT_EQ(run.answers, clean.answers) << "byte " << byte << ", allocation " << failAt;
            EXPECT_EQ(run.rows, clean.rows) << "byte " << byte << ", allocation " << failAt;
            EXPECT_EQ(run.ends, clean.ends);
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
    // The allocation functions above are the ones the editor calls: else the sweep proves nothing.
    EXPECT_GT(failures, 0U);
}

TEST(LineEditorMemory, MemoryRunningOutInAResizeOrARedrawLeavesTheEditorAsItWas) {
    for (const bool resize : {true, false}) {
        std::string clean;
        for (std::size_t failAt = 0;; ++failAt) {
            LineEditor editor;
            editor.startAnswer(prompt, columns);
            for (const char byte : std::string(70, 'w') + "\x1b[D") {
                editor.take(byte);
            }
            const std::string textBefore = editor.text();
            const std::size_t cursorBefore = editor.cursor();
            const std::string outputBefore = editor.output();
            bool failed = false;
            try {
                allocationsBeforeFailure = failAt;
                resize ? editor.resize(10) : editor.redrawAfterComingBack();
                allocationsBeforeFailure = 0;
            } catch (const std::bad_alloc&) {
                allocationsBeforeFailure = 0;
                failed = true;
                EXPECT_EQ(editor.text(), textBefore) << resize << failAt;
                EXPECT_EQ(editor.cursor(), cursorBefore);
                EXPECT_EQ(editor.output(), outputBefore);
                resize ? editor.resize(10) : editor.redrawAfterComingBack();
            }
            // Then the editor goes on as if memory had never run out.
            editor.take('X');
            if (failAt == 0) {
                clean = editor.output();
            } else {
                EXPECT_EQ(editor.output(), clean) << resize << failAt;
                if (!failed) {
                    break;
                }
            }
        }
    }
}

TEST(LineEditorMemory, MemoryRunningOutInTheRedrawThatOutputMakesLeavesItMarked) {
    // An edit deep in a long answer (a redraw from near it) and one at its start (a whole
    // redraw): when the redraw fails, output() is tried again, or the answer dropped, which
    // leaves what was written before the redraw (the move) to be written.
    for (const std::string& edit : {std::string("\x1b[DY"), std::string("\x1b[HY")}) {
        for (const bool dropped : {false, true}) {
            std::string clean;
            std::string moveOnly;
            for (std::size_t failAt = 0;; ++failAt) {
                LineEditor editor;
                editor.startAnswer(prompt, columns);
                for (const char byte : std::string(120, 'w') + edit.substr(0, edit.size() - 1)) {
                    editor.take(byte);
                }
                moveOnly = editor.output(); // the echo and the move, written before the edit
                editor.take(edit.back());
                const std::string textBefore = editor.text();
                const std::size_t cursorBefore = editor.cursor();
                bool failed = false;
                std::string shown;
                try {
                    allocationsBeforeFailure = failAt;
                    const std::string& taken = editor.output();
                    allocationsBeforeFailure = 0;
                    shown = taken;
                } catch (const std::bad_alloc&) {
                    allocationsBeforeFailure = 0;
                    failed = true;
                    EXPECT_EQ(editor.text(), textBefore) << edit << failAt;
                    EXPECT_EQ(editor.cursor(), cursorBefore) << edit << failAt;
                    if (dropped) {
                        editor.dropAnswer();
                        EXPECT_EQ(editor.output(), moveOnly) << edit << failAt;
                        editor.output().clear();
                        EXPECT_EQ(editor.take('\r'), LineEditor::Step::answered);
                        EXPECT_EQ(editor.answer(), "");
                        continue;
                    }
                    shown = editor.output();
                }
                if (failAt == 0) {
                    clean = shown;
                } else {
                    EXPECT_EQ(shown, clean) << edit << failAt;
                    if (!failed) {
                        break;
                    }
                }
            }
        }
    }
}

} // namespace
