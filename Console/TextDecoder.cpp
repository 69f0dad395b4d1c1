#include "TextDecoder.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;
constexpr char endOfFile = 0x1A; // Ctrl-Z

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

unsigned char byteOf(TextDecoder::int_type c) {
    return static_cast<unsigned char>(TextDecoder::traits_type::to_char_type(c));
}

} // namespace

TextDecoder::int_type TextDecoder::underflow() {
    if (encoding == Encoding::undecided) {
        decideEncoding();
    }
    std::size_t length = pendingLength;
    pendingLength = 0;
    if (length == 0) {
        length = fillText();
    }
    if (length == 0) {
        return traits_type::eof();
    }
    if (encoding == Encoding::bytes) {
        bytesCheck.take(std::string_view(text, length));
    }
    setg(text, text, text + length);
    return traits_type::to_int_type(text[0]);
}

void TextDecoder::decideEncoding() {
    struct Mark {
        const char* bytes;
        std::size_t length;
        Encoding encoding;
    };
    // The UTF-8 mark's text is bytes.
    static constexpr Mark marks[] = {
        {"\xEF\xBB\xBF", 3, Encoding::bytes},
        {"\xFF\xFE", 2, Encoding::utf16LittleEndian},
        {"\xFE\xFF", 2, Encoding::utf16BigEndian},
        {"\xFF\xFE\0\0", 4, Encoding::utf32LittleEndian},
        {"\0\0\xFE\xFF", 4, Encoding::utf32BigEndian},
    };
    unsigned char start[4] = {}; // the bytes taken: at most the longest mark's
    std::size_t taken = 0;
    // Each byte is taken only while it can still be part of a mark; the first that cannot
    // stays in the input. None of what is taken is a line end, so a read error here cuts no
    // line that was read whole.
    //
    // `open[i]`: the bytes taken begin marks[i] and are fewer than its bytes, so the next
    // byte may continue it. `whole`: the longest mark that the bytes taken complete, if any.
    // One scan of the marks per byte updates both.
    bool open[std::size(marks)] = {};
    std::fill(std::begin(open), std::end(open), true);
    bool anyOpen = true;
    const Mark* whole = nullptr;
    while (anyOpen) {
        const int_type next = input.sgetc();
        if (traits_type::eq_int_type(next, traits_type::eof())) {
            break;
        }
        const unsigned char byte = byteOf(next);
        bool continuesMark = false;
        anyOpen = false;
        for (std::size_t i = 0; i < std::size(marks); ++i) {
            open[i] = open[i] && static_cast<unsigned char>(marks[i].bytes[taken]) == byte;
            if (!open[i]) {
                continue;
            }
            continuesMark = true;
            if (marks[i].length == taken + 1) {
                whole = &marks[i];
                open[i] = false;
            } else {
                anyOpen = true;
            }
        }
        if (!continuesMark) {
            break;
        }
        start[taken++] = byte;
        input.sbumpc();
    }
    markFound = whole != nullptr;
    const std::size_t markLength = whole != nullptr ? whole->length : 0;
    encoding = whole != nullptr ? whole->encoding : Encoding::bytes;
    // What was taken after the mark: the first bytes of the text, or of its first code unit.
    const std::size_t rest = taken - markLength;
    if (encoding == Encoding::bytes) {
        std::memcpy(text, start + markLength, rest);
        pendingLength = rest;
    } else {
        std::memcpy(raw, start + markLength, rest);
        carried = rest;
    }
}

std::size_t TextDecoder::fillText() {
    if (ended) {
        return 0;
    }
    if (encoding == Encoding::bytes) {
        return fillBytes();
    }
    std::size_t length = 0;
    // A read may bring a part of a code unit only: read on until a unit is whole.
    while (length == 0) {
        const std::size_t got = readInput(raw + carried, sizeof raw - carried);
        if (got == 0) {
            ended = true;
            // The end: a surrogate without its other half, or part of a unit, is no character.
            if (highSurrogate != 0) {
                highSurrogate = 0;
                appendUtf8(replacementCharacter, length);
            }
            if (carried != 0) {
                carried = 0;
                appendUtf8(replacementCharacter, length);
            }
            return length;
        }
        decodeUnits(carried + got, length);
    }
    return length;
}

std::size_t TextDecoder::fillBytes() {
    const std::size_t got = readInput(text, sizeof text);
    const auto* stop = static_cast<const char*>(std::memchr(text, endOfFile, got));
    if (got == 0 || stop != nullptr) {
        ended = true;
    }
    return stop != nullptr ? static_cast<std::size_t>(stop - text) : got;
}

void TextDecoder::decodeUnits(std::size_t size, std::size_t& length) {
    const bool utf32 =
        encoding == Encoding::utf32LittleEndian || encoding == Encoding::utf32BigEndian;
    const bool littleEndian =
        encoding == Encoding::utf16LittleEndian || encoding == Encoding::utf32LittleEndian;
    const std::size_t unitSize = utf32 ? 4 : 2;
    std::size_t at = 0;
    for (; at + unitSize <= size; at += unitSize) {
        char32_t unit = 0;
        for (std::size_t byte = 0; byte < unitSize; ++byte) {
            const std::size_t index = littleEndian ? at + unitSize - 1 - byte : at + byte;
            unit = (unit << 8) | static_cast<unsigned char>(raw[index]);
        }
        if (utf32) {
            const bool character =
                unit <= 0x10FFFF && !isHighSurrogate(unit) && !isLowSurrogate(unit);
            appendUtf8(character ? unit : replacementCharacter, length);
            continue;
        }
        if (highSurrogate != 0) {
            if (isLowSurrogate(unit)) {
                appendUtf8(0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00), length);
                highSurrogate = 0;
                continue;
            }
            highSurrogate = 0;
            appendUtf8(replacementCharacter, length);
        }
        if (isHighSurrogate(unit)) {
            highSurrogate = static_cast<char16_t>(unit);
        } else {
            appendUtf8(isLowSurrogate(unit) ? replacementCharacter : unit, length);
        }
    }
    carried = size - at;
    if (carried != 0 && at != 0) {
        std::copy(raw + at, raw + size, raw);
    }
}

std::size_t TextDecoder::readInput(char* to, std::size_t size) {
    if (traits_type::eq_int_type(input.sgetc(), traits_type::eof())) {
        return 0;
    }
    // What the input's buffer holds now came with one read; more would mean another.
    const std::streamsize atHand = std::max<std::streamsize>(input.in_avail(), 1);
    const auto wanted =
        static_cast<std::streamsize>(std::min<std::size_t>(size, static_cast<std::size_t>(atHand)));
    return static_cast<std::size_t>(input.sgetn(to, wanted));
}

void TextDecoder::appendUtf8(char32_t codePoint, std::size_t& length) {
    char* out = text + length;
    if (codePoint < 0x80) {
        *out++ = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    length = static_cast<std::size_t>(out - text);
}
