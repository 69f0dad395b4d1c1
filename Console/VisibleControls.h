#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The visible forms of the controls that a terminal acts on, so that a name shown there never
// drives it: C0 but Tab and LF in caret notation (`^@` to `^_`, ESC as `^[`, a CR inside a
// line as `^M`), DEL as `^?`, and each C1 control U+0080 to U+009F written in UTF-8 (C2 80 to
// C2 9F) as its code point in angle brackets, `<U+0080>` to `<U+009F>`. LF is the programs'
// own line end (a name never holds one: lines are split at LF, and the CR of a CR LF line end
// is taken off with it), and Tab moves the cursor only, so both stay.
//
// Every form is printable ASCII, a column per byte, in every locale and at every terminal.
// The C1 form names the code point as Unicode writes it; unlike caret notation it cannot be
// read as a C0 control, and unlike `cat -v`'s `M-BM-^[` it needs no decoding. The forms are
// a static table: none of this needs memory but appendVisible.

// A control that a terminal acts on, found at the start of some text: its visible form, and
// how many bytes of the text it spans. `form` is empty when the text starts with no such
// control (`length` is then 0).
struct VisibleControl {
    std::string_view form;
    std::size_t length;
};

// The control at the start of `text` (C0 but Tab and LF, DEL, or C1 in UTF-8), if any.
VisibleControl visibleControlAt(std::string_view text);

// Appends `text` to `out` with every such control in its visible form; all else unchanged.
void appendVisible(std::string& out, std::string_view text);

// Which controls a text can hold, as its encoding has them.
enum class ControlSet {
    utf8,       // C0 but Tab and LF, DEL, and C1 written in UTF-8
    singleByte, // C0 but Tab and LF, and DEL alone: for a code page whose bytes 80 to 9F are
                // characters of its own (1252's "€" and "…", 932's lead bytes), where C2 85
                // is two characters and no control
};

// visibleControlAt for a text whose controls are `set`.
VisibleControl visibleControlAt(std::string_view text, ControlSet set);

// The most bytes that a visible form takes for each byte of the text it stands for: 8 for 2.
constexpr std::size_t visibleGrowth = 4;

// Writes `text` into `out` with every control of `set` in its visible form, all else
// unchanged, and returns the bytes written. `out` must hold visibleGrowth × text.size() bytes.
// A C1 control that `text` cuts after its C2 stays as it is: cut nothing that is to be shown.
std::size_t copyVisible(std::string_view text, ControlSet set, char* out);
