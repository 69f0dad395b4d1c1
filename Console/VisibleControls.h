#pragma once

// Console/VisibleControls.h
#include <cstddef>
#include <string>
#include <string_view>

// A control that a terminal acts on, found at the start of some text: its visible form, and
// how many bytes of the text it spans. `form` is empty when the text starts with no such control.
struct VisibleControl {
    std::string_view form;
    std::size_t length;
};

// The control at the start of `text` (C0 but Tab and LF, DEL, or C1 in UTF-8), if any.
VisibleControl visibleControlAt(std::string_view text);

// Appends `text` to `out` with every such control in its visible form; all else unchanged.
void appendVisible(std::string& out, std::string_view text);
