/*
 * Keeps the tail of the current terminal row in a fixed array, dropping the oldest bytes when it
 * fills.
 */
#include "TerminalRow.h"

#include <algorithm>

void TerminalRow::take(std::string_view written) {
    const std::size_t lineEnd = written.rfind('\n');
    if (lineEnd != std::string_view::npos) {
        length = 0;
        written.remove_prefix(lineEnd + 1);
    }
    if (written.size() >= capacity) {
        written.remove_prefix(written.size() - capacity);
        length = 0;
    } else if (length + written.size() > capacity) {
        // Keeps the row's last bytes: the oldest go to make room.
        const std::size_t dropped = length + written.size() - capacity;
        // With 1000 bytes held and 100 written, 76 go; the ranges overlap, which std::copy allows
        // when moving towards the front.
        std::copy(bytes + dropped, bytes + length, bytes);
        length -= dropped;
    }
    std::copy(written.begin(), written.end(), bytes + length);
    length += written.size();
}
