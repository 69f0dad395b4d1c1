// A stand-in until the visible forms of the controls land: caret notation for C0 and DEL,
// and for a C1 control the caret form of the 7-bit escape that it stands for, after a tilde
// (U+0085, ESC E, is "~E").
#include "VisibleControls.h"

namespace {

// "^@" to "^_" for 00 to 1F, then "^?" for DEL.
constexpr std::string_view caretForms = "^@^A^B^C^D^E^F^G^H^I^J^K^L^M^N^O^P^Q^R^S^T^U^V^W^X^Y^Z^["
                                        "^\\^]^^^_^?";
// "~@" to "~_" for U+0080 to U+009F.
constexpr std::string_view c1Forms = "~@~A~B~C~D~E~F~G~H~I~J~K~L~M~N~O~P~Q~R~S~T~U~V~W~X~Y~Z~[~\\~]"
                                     "~^~_";

} // namespace

VisibleControl visibleControlAt(std::string_view text) {
    if (text.empty()) {
        return {{}, 0};
    }
    const auto first = static_cast<unsigned char>(text[0]);
    if ((first < 0x20 && first != '\t' && first != '\n') || first == 0x7F) {
        const std::size_t index = first == 0x7F ? 32 : first;
        return {caretForms.substr(2 * index, 2), 1};
    }
    if (first == 0xC2 && text.size() >= 2) {
        const auto second = static_cast<unsigned char>(text[1]);
        if (second >= 0x80 && second <= 0x9F) {
            return {c1Forms.substr(2 * static_cast<std::size_t>(second - 0x80), 2), 2};
        }
    }
    return {{}, 0};
}

void appendVisible(std::string& out, std::string_view text) {
    std::size_t plainStart = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const VisibleControl control = visibleControlAt(text.substr(at));
        if (control.form.empty()) {
            ++at;
            continue;
        }
        out.append(text.substr(plainStart, at - plainStart));
        out.append(control.form);
        at += control.length;
        plainStart = at;
    }
    out.append(text.substr(plainStart));
}
