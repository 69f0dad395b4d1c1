#include "VisibleControls.h"

#include <algorithm>
#include <cstddef>

namespace {

using namespace std::string_view_literals;

// The caret form of each C0 control, by its byte: the letter or sign 64 places on. Tab and LF
// have none.
constexpr std::string_view c0Forms[32] = {
    "^@"sv, "^A"sv, "^B"sv, "^C"sv, "^D"sv, "^E"sv, "^F"sv,  "^G"sv, "^H"sv, ""sv,   ""sv,
    "^K"sv, "^L"sv, "^M"sv, "^N"sv, "^O"sv, "^P"sv, "^Q"sv,  "^R"sv, "^S"sv, "^T"sv, "^U"sv,
    "^V"sv, "^W"sv, "^X"sv, "^Y"sv, "^Z"sv, "^["sv, "^\\"sv, "^]"sv, "^^"sv, "^_"sv,
};

constexpr std::string_view deleteForm = "^?"sv;

// The form of each C1 control, by its second byte in UTF-8 less 0x80.
constexpr std::string_view c1Forms[32] = {
    "<U+0080>"sv, "<U+0081>"sv, "<U+0082>"sv, "<U+0083>"sv, "<U+0084>"sv, "<U+0085>"sv,
    "<U+0086>"sv, "<U+0087>"sv, "<U+0088>"sv, "<U+0089>"sv, "<U+008A>"sv, "<U+008B>"sv,
    "<U+008C>"sv, "<U+008D>"sv, "<U+008E>"sv, "<U+008F>"sv, "<U+0090>"sv, "<U+0091>"sv,
    "<U+0092>"sv, "<U+0093>"sv, "<U+0094>"sv, "<U+0095>"sv, "<U+0096>"sv, "<U+0097>"sv,
    "<U+0098>"sv, "<U+0099>"sv, "<U+009A>"sv, "<U+009B>"sv, "<U+009C>"sv, "<U+009D>"sv,
    "<U+009E>"sv, "<U+009F>"sv,
};

constexpr unsigned char c1Lead = 0xC2;

// Whether `byte` may begin a control of `set`: every other byte is shown as it is, so that a
// run of them is copied whole.
bool mayBeginControl(unsigned char byte, ControlSet set) {
    return byte < 0x20 || byte == 0x7F || (byte == c1Lead && set == ControlSet::utf8);
}

} // namespace

VisibleControl visibleControlAt(std::string_view text, ControlSet set) {
    if (text.empty()) {
        return {{}, 0};
    }
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x20) {
        const std::string_view form = c0Forms[first];
        return {form, form.empty() ? std::size_t{0} : std::size_t{1}};
    }
    if (first == 0x7F) {
        return {deleteForm, 1};
    }
    if (first == c1Lead && set == ControlSet::utf8 && text.size() >= 2) {
        const auto second = static_cast<unsigned char>(text[1]);
        if (second >= 0x80 && second <= 0x9F) {
            return {c1Forms[second - 0x80], 2};
        }
    }
    return {{}, 0};
}

VisibleControl visibleControlAt(std::string_view text) {
    return visibleControlAt(text, ControlSet::utf8);
}

void appendVisible(std::string& out, std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t plain = at;
        while (plain < text.size() &&
               !mayBeginControl(static_cast<unsigned char>(text[plain]), ControlSet::utf8)) {
            ++plain;
        }
        out.append(text, at, plain - at);
        if (plain == text.size()) {
            return;
        }
        const VisibleControl control = visibleControlAt(text.substr(plain));
        if (control.form.empty()) {
            // A byte that begins no control after all: Tab, LF, a C2 that begins another
            // character.
            out.push_back(text[plain]);
            at = plain + 1;
        } else {
            out.append(control.form);
            at = plain + control.length;
        }
    }
}

std::size_t copyVisible(std::string_view text, ControlSet set, char* out) {
    char* const start = out;
    std::size_t at = 0;
    while (at < text.size()) {
        const VisibleControl control = visibleControlAt(text.substr(at), set);
        if (control.form.empty()) {
            *out++ = text[at++];
        } else {
            out = std::copy(control.form.begin(), control.form.end(), out);
            at += control.length;
        }
    }
    return static_cast<std::size_t>(out - start);
}
