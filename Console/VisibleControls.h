#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The visible forms of the controls that a terminal acts on, so that a name shown there never
// drives it: C0 but Tab and LF in caret notation (`^@` to `^_`, ESC as `^[`, a CR inside a
// line as `^M`), DEL as `^?`, each C1 control U+0080 to U+009F written in UTF-8 (C2 80 to
// C2 9F) as its code point in angle brackets, `<U+0080>` to `<U+009F>`, and each byte 80 to
// 9F that belongs to no valid UTF-8 character as its value in angle brackets, `<80>` to
// `<9F>`: a terminal that takes 8-bit controls (xterm in a Latin-1 locale, the Linux console
// with UTF-8 off) would act on it as on the C1 control (9B is CSI). LF is the programs' own
// line end (a name never holds one: lines are split at LF, and the CR of a CR LF line end is
// taken off with it), and Tab moves the cursor only, so both stay.
//
// Every form is printable ASCII, a column per byte, in every locale and at every terminal.
// The C1 form names the code point as Unicode writes it; unlike caret notation it cannot be
// read as a C0 control, and unlike `cat -v`'s `M-BM-^[` it needs no decoding. The byte's form
// names the byte, with no `U+`: it is no character. The forms are a static table: none of
// this needs memory but appendVisible.

// A control that a terminal acts on, found at the start of some text: its visible form, and
// how many bytes of the text it spans. `form` is empty when the text starts with no such
// control (`length` is then 0).
struct VisibleControl {
    std::string_view form;
    std::size_t length;
};

// The control at the start of `text` (C0 but Tab and LF, DEL, C1 in UTF-8, or a byte 80 to
// 9F), if any. `text` must start where a character starts, or at a byte that belongs to no
// valid one: there, a byte 80 to 9F is no part of a character.
VisibleControl visibleControlAt(std::string_view text);

// Appends `text` to `out` with every such control in its visible form; all else unchanged. A
// valid UTF-8 character is copied whole, so that its own bytes 80 to 9F stay; a character that
// `text` cuts off at its end is no character.
void appendVisible(std::string& out, std::string_view text);

// The visible form of the character `codePoint`, for a text of characters rather than bytes
// (the Windows console's): C0 but Tab and LF, DEL, and the C1 controls U+0080 to U+009F, as
// above; empty for every other character.
std::string_view visibleFormOf(char32_t codePoint);

// The most units that a visible form takes for each unit of the text it stands for: 8 for 1.
constexpr std::size_t visibleGrowth = 8;

// Writes the `size` units of `text`, characters of UTF-16, into `out` with each control
// (visibleFormOf) in its visible form, all else unchanged, and returns the units written. `out`
// must hold visibleGrowth × size units.
std::size_t copyVisible(const wchar_t* text, std::size_t size, wchar_t* out);
