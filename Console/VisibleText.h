#pragma once

#include <cstddef>
#include <string_view>

// Text on its way to a terminal, with every control in its visible form (VisibleControls.h),
// made a buffer at a time: for a writer that gets the text in pieces cut anywhere. A piece
// that ends with C2, which the first byte of the next piece may make a C1 control, holds that
// byte back until the next piece shows what it is. Needs no memory beyond the object.
class VisibleText {
public:
    VisibleText() = default;
    VisibleText(const VisibleText&) = delete;
    VisibleText& operator=(const VisibleText&) = delete;

    // Fills the buffer with the visible form of as much of the front of `text` as fits, a
    // byte held back from the last piece first, and takes that front off `text`. Returns the
    // filled part, valid until the next call: empty only once all of `text` has been taken
    // (a last C2 then held back).
    std::string_view take(std::string_view& text);

    // For when the text ends, or what comes next is no part of it: the byte held back, if
    // any, as it is (no control, since nothing follows it), and from now on none. Valid
    // until the next call.
    std::string_view release();

private:
    // At least the longest visible form.
    char buffer[4096] = {};
    // Whether the last piece ended with C2, not yet in any buffer.
    bool leadHeld = false;
};
