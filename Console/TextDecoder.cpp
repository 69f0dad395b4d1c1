#include "TextDecoder.h"

#include <algorithm>

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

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
    setg(text, text, text + length);
    return traits_type::to_int_type(text[0]);
}

void TextDecoder::decideEncoding() {
    // Each byte is taken only while it can still be part of a mark; the first that cannot
    // stays in the file. None of what is taken is a line end, so a read error here cuts no
    // line that was read whole.
    unsigned char start[3] = {};
    std::size_t taken = 0;
    while (taken < 3) {
        const int_type next = file.sgetc();
        if (traits_type::eq_int_type(next, traits_type::eof())) {
            break;
        }
        const unsigned char byte = byteOf(next);
        const bool continuesMark = taken == 0   ? byte == 0xEF || byte == 0xFF || byte == 0xFE
                                   : taken == 1 ? (start[0] == 0xEF && byte == 0xBB) ||
                                                      (start[0] == 0xFF && byte == 0xFE) ||
                                                      (start[0] == 0xFE && byte == 0xFF)
                                                : byte == 0xBF;
        if (!continuesMark) {
            break;
        }
        start[taken++] = byte;
        file.sbumpc();
        if (taken == 2 && start[0] != 0xEF) {
            encoding = start[0] == 0xFF ? Encoding::utf16LittleEndian : Encoding::utf16BigEndian;
            return;
        }
    }
    encoding = Encoding::bytes;
    if (taken < 3) {
        std::copy(start, start + taken, text);
        pendingLength = taken;
    }
}

std::size_t TextDecoder::fillText() {
    if (encoding == Encoding::bytes) {
        return readFile(text, sizeof text);
    }
    std::size_t length = 0;
    // A read may bring a single byte, half of a code unit: read on until a unit is whole.
    while (length == 0) {
        std::size_t held = 0;
        if (oddByteHeld) {
            raw[held++] = oddByte;
            oddByteHeld = false;
        }
        const std::size_t got = readFile(raw + held, sizeof raw - held);
        if (got == 0) {
            // The end: a surrogate without its other half, or half a unit, is no character.
            if (highSurrogate != 0) {
                highSurrogate = 0;
                appendUtf8(replacementCharacter, length);
            }
            if (held != 0) {
                appendUtf8(replacementCharacter, length);
            }
            return length;
        }
        const std::size_t size = held + got;
        if (size % 2 != 0) {
            oddByte = raw[size - 1];
            oddByteHeld = true;
        }
        const bool littleEndian = encoding == Encoding::utf16LittleEndian;
        for (std::size_t at = 0; at + 1 < size; at += 2) {
            const auto first = static_cast<unsigned char>(raw[at]);
            const auto second = static_cast<unsigned char>(raw[at + 1]);
            const char32_t unit = littleEndian ? (second << 8) | first : (first << 8) | second;
            if (highSurrogate != 0) {
                if (isLowSurrogate(unit)) {
                    appendUtf8(0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00),
                               length);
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
    }
    return length;
}

std::size_t TextDecoder::readFile(char* to, std::size_t size) {
    if (traits_type::eq_int_type(file.sgetc(), traits_type::eof())) {
        return 0;
    }
    // What the file's buffer holds now came with one read; more would mean another.
    const std::streamsize atHand = std::max<std::streamsize>(file.in_avail(), 1);
    const auto wanted =
        static_cast<std::streamsize>(std::min<std::size_t>(size, static_cast<std::size_t>(atHand)));
    return static_cast<std::size_t>(file.sgetn(to, wanted));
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
