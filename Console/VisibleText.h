#pragma once

#include <cstddef>
#include <string_view>

// Text on its way to a terminal, with every control in its visible form (VisibleControls.h),
// made a buffer at a time: for a writer that gets the text in pieces cut anywhere. A piece
// that ends inside the start of a valid UTF-8 character holds those bytes back until the next
// piece shows what they are: C2 that the next byte makes a C1 control, or the start of a
// character whose own bytes 80 to 9F must stay as they are. Needs no memory beyond the object.
class VisibleText {
public:
    VisibleText() = default;
    VisibleText(const VisibleText&) = delete;
    VisibleText& operator=(const VisibleText&) = delete;

    // Fills the buffer with the visible form of as much of the front of `text` as fits, the
    // bytes held back from the last piece first, and takes that front off `text`. Returns the
    // filled part, valid until the next call: empty only once all of `text` has been taken
    // (the start of a character then held back).
    std::string_view take(std::string_view& text);

    // For when the text ends, or what comes next is no part of it: the bytes held back, if
    // any, in their visible form as bytes that never became a character, and from now on
    // none. Valid until the next call.
    std::string_view release();

private:
    // Writes the visible form of `bytes`, each a byte that belongs to no character, at
    // `filled` in the buffer, and returns where it ends.
    std::size_t showLoneBytes(std::string_view bytes, std::size_t filled);

    // Completes the held start of a character with the front of `text`, taking what it uses
    // off `text`, and returns the bytes of the buffer filled.
    std::size_t finishHeld(std::string_view& text);

    // At least the longest visible form of a character, and of three held bytes.
    char buffer[4096] = {};
    // The start of a valid UTF-8 character that the last piece ended with, not yet in any
    // buffer: heldCount bytes, 1 to 3, or none.
    char held[3] = {};
    std::size_t heldCount = 0;
};
