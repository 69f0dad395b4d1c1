#include "VisibleText.h"

#include "Utf8.h"
#include "VisibleControls.h"

#include <algorithm>
#include <iterator>

std::size_t VisibleText::showLoneBytes(std::string_view bytes, std::size_t filled) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const VisibleControl control = visibleControlAt(bytes.substr(at, 1));
        const std::string_view shown = control.form.empty() ? bytes.substr(at, 1) : control.form;
        filled = static_cast<std::size_t>(std::copy(shown.begin(), shown.end(), buffer + filled) -
                                          buffer);
    }
    return filled;
}

std::size_t VisibleText::finishHeld(std::string_view& text) {
    // The held bytes and as many of the next as a character can take: they are taken off
    // `text` only as far as the character uses them.
    char joined[4] = {};
    std::copy(held, held + heldCount, joined);
    const std::size_t added = std::min(std::size(joined) - heldCount, text.size());
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(added), joined + heldCount);
    const std::string_view candidate(joined, heldCount + added);
    bool cut = false;
    const std::size_t length = validCharacterLength(candidate, cut);
    const std::size_t wasHeld = heldCount;
    heldCount = 0;
    if (length > 0) {
        const VisibleControl control = visibleControlAt(candidate.substr(0, length));
        const std::string_view shown =
            control.form.empty() ? candidate.substr(0, length) : control.form;
        text.remove_prefix(length - wasHeld);
        return static_cast<std::size_t>(std::copy(shown.begin(), shown.end(), buffer) - buffer);
    }
    if (cut) {
        // This piece, too, ends inside the same character: all of it is held now.
        std::copy(candidate.begin(), candidate.end(), held);
        heldCount = candidate.size();
        text.remove_prefix(added);
        return 0;
    }
    // No character after all: the held bytes go out as bytes, and the next ones are read
    // afresh.
    return showLoneBytes(std::string_view(joined, wasHeld), 0);
}

std::string_view VisibleText::take(std::string_view& text) {
    std::size_t filled = 0;
    if (heldCount > 0 && !text.empty()) {
        filled = finishHeld(text);
    }
    while (!text.empty()) {
        bool cut = false;
        const std::size_t length = validCharacterLength(text, cut);
        if (cut) {
            // The piece ends inside the start of a character: the next piece may complete it.
            std::copy(text.begin(), text.end(), held);
            heldCount = text.size();
            text = {};
            break;
        }
        const VisibleControl control = visibleControlAt(text);
        // A control, a character copied whole, or a byte that begins none, alone.
        const std::size_t taken =
            control.form.empty() ? std::max<std::size_t>(length, 1) : control.length;
        const std::string_view shown = control.form.empty() ? text.substr(0, taken) : control.form;
        if (filled + shown.size() > std::size(buffer)) {
            break;
        }
        std::copy(shown.begin(), shown.end(), buffer + filled);
        filled += shown.size();
        text.remove_prefix(taken);
    }
    return {buffer, filled};
}

std::string_view VisibleText::release() {
    const std::size_t filled = showLoneBytes(std::string_view(held, heldCount), 0);
    heldCount = 0;
    return {buffer, filled};
}
