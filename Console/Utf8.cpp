/*
 * Checks UTF-8 by one set of lead-byte rules, used in two ways. Text at hand is checked one
 * character per call, from its front; a stream goes byte by byte, keeping between calls how many
 * bytes are due and the next one's range.
 */
#include "Utf8.h"

std::size_t utf8SequenceLength(unsigned char lead, unsigned char& low, unsigned char& high) {
    low = 0x80;
    high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        // E0 9F BF would spell U+07FF, which fits in two bytes, and ED A0 80 the surrogate U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
        return 4;
    }
    return 0;
}

bool isUtf8Continuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

std::size_t validCharacterLength(std::string_view text, bool& cut) {
    cut = false;
    if (text.empty()) {
        return 0;
    }
    unsigned char low = 0;
    unsigned char high = 0;
    const std::size_t length = utf8SequenceLength(static_cast<unsigned char>(text[0]), low, high);
    if (length == 0) {
        return 0;
    }
    for (std::size_t at = 1; at < length; ++at) {
        // All bytes so far fit: E2 82 at the end is cut, but E2 41 is refused below.
        if (at == text.size()) {
            cut = true;
            return 0;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < (at == 1 ? low : 0x80) || byte > (at == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

void Utf8Check::take(std::string_view bytes) {
    // Once a byte is found broken the rest changes nothing.
    for (const char byte : bytes) {
        takeByte(static_cast<unsigned char>(byte));
    }
}

bool Utf8Check::takeByte(unsigned char byte) {
    if (broken) {
        return false;
    }
    if (needed > 0) {
        broken = byte < low || byte > high;
        // Only the second byte's range is narrowed; without this reset, F0 90 80 would fail at 80.
        low = 0x80;
        high = 0xBF;
        --needed;
        return !broken;
    }
    const std::size_t length = utf8SequenceLength(byte, low, high);
    broken = length == 0;
    needed = length > 0 ? length - 1 : 0;
    return !broken;
}
