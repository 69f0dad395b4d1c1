/*
 * Turns text into its visible form a buffer at a time. A caller repeats take until its view is
 * empty, then calls release where the text ends, for a C2 still held.
 */
#include "VisibleText.h"

#include "VisibleControls.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr char c1Lead = '\xC2';

} // namespace

std::string_view VisibleText::take(std::string_view& text) {
    std::size_t filled = 0;
    if (leadHeld && !text.empty()) {
        leadHeld = false;
        const char pair[] = {c1Lead, text.front()};
        const VisibleControl control = visibleControlAt(std::string_view(pair, 2));
        // Only the C2 goes out; the next byte stays in the text, as it may itself start a control,
        // such as 1B.
        if (control.form.empty()) {
            buffer[filled++] = c1Lead;
        } else {
            filled = static_cast<std::size_t>(
                std::copy(control.form.begin(), control.form.end(), buffer) - buffer);
            text.remove_prefix(1);
        }
    }
    while (!text.empty()) {
        if (text.size() == 1 && text.front() == c1Lead) {
            leadHeld = true;
            text.remove_prefix(1);
            break;
        }
        const VisibleControl control = visibleControlAt(text);
        const std::string_view shown = control.form.empty() ? text.substr(0, 1) : control.form;
        // A form is never split: with 4095 bytes filled, ^[ waits for the next call.
        if (filled + shown.size() > std::size(buffer)) {
            break;
        }
        std::copy(shown.begin(), shown.end(), buffer + filled);
        filled += shown.size();
        text.remove_prefix(control.form.empty() ? 1 : control.length);
    }
    return {buffer, filled};
}

std::string_view VisibleText::release() {
    if (!leadHeld) {
        return {};
    }
    leadHeld = false;
    buffer[0] = c1Lead;
    return {buffer, 1};
}
