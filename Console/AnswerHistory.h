#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The answers given, oldest first, one history for every prompt, and the place that Up and Down
// have reached in it. Empty answers and one the same as the answer before it are left out. The
// answer being typed is kept while an older one shows, and comes back past the newest; an
// edit of an answer from the history is kept until Up or Down leaves it, and the history
// itself changes only by add().
class AnswerHistory {
public:
    // Adds `answer`, given now; throws std::bad_alloc, changing nothing, when memory runs out.
    void add(const std::string& answer);

    // The answer being typed shows again, and the one kept is dropped, with its memory.
    void restart();

    // Puts in `answer`, which shows now, the answer before (`older`) or after it; false, and
    // nothing changed, when there is none. Throws std::bad_alloc, changing nothing, when memory
    // runs out.
    bool step(bool older, std::string& answer);

private:
    std::vector<std::string> answers; // oldest first
    std::size_t at = 0;               // answers.size() while the answer being typed shows
    std::string draft;                // the answer being typed while an older one shows
};
