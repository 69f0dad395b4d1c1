/*
 * Walks a position through past answers, where one past the last stands for the draft still being
 * typed.
 */
#include "AnswerHistory.h"

#include <utility>

void AnswerHistory::add(const std::string& answer) {
    if (!answer.empty() && (answers.empty() || answers.back() != answer)) {
        // `at` stays put, so restart() must follow for it to mean the draft again.
        answers.push_back(answer);
    }
}

void AnswerHistory::restart() {
    at = answers.size();
    // Swapping with a temporary releases the draft's buffer, which clear() need not do.
    std::string().swap(draft);
}

bool AnswerHistory::step(bool older, std::string& answer) {
    if (older ? at == 0 : at == answers.size()) {
        return false;
    }
    const std::size_t index = older ? at - 1 : at + 1;
    // Both copies are made before anything changes, so that memory running out changes nothing.
    std::string shown = index == answers.size() ? draft : answers[index];
    const bool leavesDraft = at == answers.size();
    std::string keptDraft;
    if (leavesDraft) {
        keptDraft = answer;
    }
    answer.swap(shown);
    if (leavesDraft) {
        draft.swap(keptDraft);
    }
    at = index;
    return true;
}
