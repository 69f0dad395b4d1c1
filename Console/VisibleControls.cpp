#include "VisibleControls.h"

#include "Utf8.h"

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

// The form of each C1 control, by its code point less 0x80 (its second byte in UTF-8, less
// 0x80).
constexpr std::string_view c1Forms[32] = {
    "<U+0080>"sv, "<U+0081>"sv, "<U+0082>"sv, "<U+0083>"sv, "<U+0084>"sv, "<U+0085>"sv,
    "<U+0086>"sv, "<U+0087>"sv, "<U+0088>"sv, "<U+0089>"sv, "<U+008A>"sv, "<U+008B>"sv,
    "<U+008C>"sv, "<U+008D>"sv, "<U+008E>"sv, "<U+008F>"sv, "<U+0090>"sv, "<U+0091>"sv,
    "<U+0092>"sv, "<U+0093>"sv, "<U+0094>"sv, "<U+0095>"sv, "<U+0096>"sv, "<U+0097>"sv,
    "<U+0098>"sv, "<U+0099>"sv, "<U+009A>"sv, "<U+009B>"sv, "<U+009C>"sv, "<U+009D>"sv,
    "<U+009E>"sv, "<U+009F>"sv,
};

// The form of each byte 80 to 9F that is no part of a character, by its value less 0x80.
constexpr std::string_view c1ByteForms[32] = {
    "<80>"sv, "<81>"sv, "<82>"sv, "<83>"sv, "<84>"sv, "<85>"sv, "<86>"sv, "<87>"sv,
    "<88>"sv, "<89>"sv, "<8A>"sv, "<8B>"sv, "<8C>"sv, "<8D>"sv, "<8E>"sv, "<8F>"sv,
    "<90>"sv, "<91>"sv, "<92>"sv, "<93>"sv, "<94>"sv, "<95>"sv, "<96>"sv, "<97>"sv,
    "<98>"sv, "<99>"sv, "<9A>"sv, "<9B>"sv, "<9C>"sv, "<9D>"sv, "<9E>"sv, "<9F>"sv,
};

constexpr unsigned char c1Lead = 0xC2;

bool isC1(char32_t value) {
    return value >= 0x80 && value <= 0x9F;
}

// Whether `byte` is shown as it is wherever it stands: printable ASCII, Tab and LF. A run of
// them is copied whole.
bool isPlainAscii(unsigned char byte) {
    return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n';
}

} // namespace

VisibleControl visibleControlAt(std::string_view text) {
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
    if (isC1(first)) {
        // A character's bytes 80 to 9F come after its first, never at its start.
        return {c1ByteForms[first - 0x80], 1};
    }
    if (first == c1Lead && text.size() >= 2) {
        const auto second = static_cast<unsigned char>(text[1]);
        if (isC1(second)) {
            return {c1Forms[second - 0x80], 2};
        }
    }
    return {{}, 0};
}

void appendVisible(std::string& out, std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t plain = at;
        while (plain < text.size() && isPlainAscii(static_cast<unsigned char>(text[plain]))) {
            ++plain;
        }
        out.append(text, at, plain - at);
        if (plain == text.size()) {
            return;
        }
        const VisibleControl control = visibleControlAt(text.substr(plain));
        if (control.form.empty()) {
            // A character beyond ASCII, copied whole; or a byte that begins none, alone.
            bool cut = false;
            const std::size_t length =
                std::max<std::size_t>(validCharacterLength(text.substr(plain), cut), 1);
            out.append(text, plain, length);
            at = plain + length;
        } else {
            out.append(control.form);
            at = plain + control.length;
        }
    }
}

std::string_view visibleFormOf(char32_t codePoint) {
    if (codePoint < 0x20) {
        return c0Forms[codePoint];
    }
    if (codePoint == 0x7F) {
        return deleteForm;
    }
    if (isC1(codePoint)) {
        return c1Forms[codePoint - 0x80];
    }
    return {};
}

std::size_t copyVisible(const wchar_t* text, std::size_t size, wchar_t* out) {
    wchar_t* const start = out;
    for (std::size_t at = 0; at < size; ++at) {
        const std::string_view form = visibleFormOf(static_cast<char32_t>(text[at]));
        if (form.empty()) {
            *out++ = text[at];
        } else {
            out = std::transform(form.begin(), form.end(), out,
                                 [](char shown) { return static_cast<wchar_t>(shown); });
        }
    }
    return static_cast<std::size_t>(out - start);
}
