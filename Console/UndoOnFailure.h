#pragma once

#include <utility>

// Runs `change`, and returns what it returns. When it throws (memory ran out in the middle of
// it), runs `undo`, which must need no memory and throw nothing, and throws the same exception
// again: so a change is whole or not made at all.
template <typename Change, typename Undo>
decltype(auto) undoneOnFailure(Change&& change, Undo&& undo) {
    try {
        return std::forward<Change>(change)();
    } catch (...) {
        std::forward<Undo>(undo)();
        throw;
    }
}
