#pragma once

#include <cstddef>
#include <string_view>

// What stands on a terminal's current row: the bytes written since the last line end, as they
// reached the terminal, for a line editor that starts after them (the prompt). Needs no
// memory: the row is kept in the object. A row longer than it holds is known by its last
// `capacity` bytes.
class TerminalRow {
public:
    static constexpr std::size_t capacity = 1024;

    TerminalRow() = default;
    TerminalRow(const TerminalRow&) = delete;
    TerminalRow& operator=(const TerminalRow&) = delete;

    // Notes the bytes `written` to the terminal: a LF begins a new, empty row.
    void take(std::string_view written);

    // The cursor stands at the start of an empty row (after a line editor's Enter).
    void clear() { length = 0; }

    // The row's bytes so far, valid until the next take or clear.
    std::string_view text() const { return std::string_view(bytes, length); }

private:
    char bytes[capacity] = {};
    std::size_t length = 0; // at most capacity
};
