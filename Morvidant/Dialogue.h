#pragma once

#include <iosfwd>

// The order builder's menu dialogue, from the first menu to its end: option D or d, or the
// end of `in`, which ends the dialogue at once with a line end. Every prompt is flushed to
// `out` before `in` is read. The order lives only as long as the dialogue.
void runDialogue(std::istream& in, std::ostream& out);
