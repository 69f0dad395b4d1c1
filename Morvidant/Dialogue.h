#pragma once

#include <cstddef>
#include <iosfwd>

// How the dialogue ended.
enum class DialogueEnd {
    quit,         // option D or d
    endOfInput,   // the input ended; the console's line was ended
    inputFailed,  // reading the input failed; the console's line was ended
    outputFailed, // a write failed; the dialogue ended at the prompt after it, at the latest
};

// The order builder's menu dialogue, from the first menu to its end. Every prompt is flushed
// to `out` before `in` is read. The order lives only as long as the dialogue.
//
// When memory runs out while an answer is read, or while a system or component is added,
// nothing is added, the rest of the answer's line is skipped, and the dialogue says so and
// carries on with the menu; option B still asks both its questions. Listing needs no memory.
DialogueEnd runDialogue(std::istream& in, std::ostream& out);

// One option of the menu, as the usage tells of it.
struct MenuOptionSummary {
    char letter;         // what chooses it; its lower case does too
    const char* summary; // what it does, in the usage's words: "adds a system"
};

// How many options the menu has, and each of them by its place in the menu, from 0: the
// usage tells them from the table that the menu is written and answered from.
std::size_t menuOptionCount();
// REQUIRES: index < menuOptionCount().
MenuOptionSummary menuOptionSummary(std::size_t index);
