#include "CharacterWidth.h"

#include <algorithm>
#include <iterator>

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Each table is sorted, its ranges apart, so that a binary search finds a character's range.
constexpr Range zeroWidth[] = {
    {0x0300, 0x036F},   // combining diacritical marks
    {0x0483, 0x0489},   // Cyrillic
    {0x0591, 0x05BD},   // Hebrew points
    {0x05BF, 0x05BF},   //
    {0x05C1, 0x05C2},   //
    {0x05C4, 0x05C5},   //
    {0x05C7, 0x05C7},   //
    {0x0610, 0x061A},   // Arabic
    {0x064B, 0x065F},   //
    {0x0670, 0x0670},   //
    {0x06D6, 0x06DC},   //
    {0x06DF, 0x06E4},   //
    {0x06E7, 0x06E8},   //
    {0x06EA, 0x06ED},   //
    {0x0900, 0x0902},   // Devanagari signs
    {0x093A, 0x093A},   //
    {0x093C, 0x093C},   //
    {0x0941, 0x0948},   //
    {0x094D, 0x094D},   //
    {0x0951, 0x0957},   //
    {0x0962, 0x0963},   //
    {0x0E31, 0x0E31},   // Thai vowels and tone marks
    {0x0E34, 0x0E3A},   //
    {0x0E47, 0x0E4E},   //
    {0x1160, 0x11FF},   // conjoining Hangul vowels and final consonants
    {0x1AB0, 0x1AFF},   // combining diacritical marks extended
    {0x1DC0, 0x1DFF},   // combining diacritical marks supplement
    {0x200B, 0x200F},   // zero-width space, joiners, direction marks
    {0x202A, 0x202E},   // direction embeddings
    {0x2060, 0x2064},   // word joiner, invisible operators
    {0x20D0, 0x20FF},   // combining marks for symbols
    {0x302A, 0x302D},   // ideographic tone marks
    {0x3099, 0x309A},   // kana voicing marks
    {0xFE00, 0xFE0F},   // variation selectors
    {0xFE20, 0xFE2F},   // combining half marks
    {0xFEFF, 0xFEFF},   // zero-width no-break space
    {0xE0001, 0xE0001}, // language tag
    {0xE0020, 0xE007F}, // tags
    {0xE0100, 0xE01EF}, // variation selectors supplement
};

constexpr Range wide[] = {
    {0x1100, 0x115F},   // Hangul initial consonants
    {0x231A, 0x231B},   // watch, hourglass
    {0x2329, 0x232A},   // angle brackets
    {0x23E9, 0x23EC},   //
    {0x23F0, 0x23F0},   //
    {0x23F3, 0x23F3},   //
    {0x25FD, 0x25FE},   //
    {0x2614, 0x2615},   //
    {0x2648, 0x2653},   // zodiac
    {0x267F, 0x267F},   //
    {0x2693, 0x2693},   //
    {0x26A1, 0x26A1},   //
    {0x26AA, 0x26AB},   //
    {0x26BD, 0x26BE},   //
    {0x26C4, 0x26C5},   //
    {0x26CE, 0x26CE},   //
    {0x26D4, 0x26D4},   //
    {0x26EA, 0x26EA},   //
    {0x26F2, 0x26F3},   //
    {0x26F5, 0x26F5},   //
    {0x26FA, 0x26FA},   //
    {0x26FD, 0x26FD},   //
    {0x2705, 0x2705},   //
    {0x270A, 0x270B},   //
    {0x2728, 0x2728},   //
    {0x274C, 0x274C},   //
    {0x274E, 0x274E},   //
    {0x2753, 0x2755},   //
    {0x2757, 0x2757},   //
    {0x2795, 0x2797},   //
    {0x27B0, 0x27B0},   //
    {0x27BF, 0x27BF},   //
    {0x2B1B, 0x2B1C},   //
    {0x2B50, 0x2B50},   //
    {0x2B55, 0x2B55},   //
    {0x2E80, 0x303E},   // CJK radicals to CJK symbols and punctuation
    {0x3041, 0x3098},   // Hiragana
    {0x309B, 0x33FF},   // Katakana to CJK compatibility
    {0x3400, 0x4DBF},   // CJK extension A
    {0x4E00, 0x9FFF},   // CJK unified ideographs
    {0xA000, 0xA4CF},   // Yi
    {0xA960, 0xA97F},   // Hangul extended A
    {0xAC00, 0xD7A3},   // Hangul syllables
    {0xF900, 0xFAFF},   // CJK compatibility ideographs
    {0xFE10, 0xFE19},   // vertical forms
    {0xFE30, 0xFE6F},   // CJK compatibility forms, small forms
    {0xFF00, 0xFF60},   // full-width forms
    {0xFFE0, 0xFFE6},   //
    {0x16FE0, 0x16FE4}, //
    {0x17000, 0x18AFF}, // Tangut
    {0x1B000, 0x1B2FF}, // kana supplement and extensions
    {0x1F004, 0x1F004}, //
    {0x1F0CF, 0x1F0CF}, //
    {0x1F18E, 0x1F18E}, //
    {0x1F191, 0x1F19A}, //
    {0x1F200, 0x1F2FF}, // enclosed ideographic supplement
    {0x1F300, 0x1F64F}, // pictographs, emoticons
    {0x1F680, 0x1F6FF}, // transport and map symbols
    {0x1F900, 0x1F9FF}, // supplemental pictographs
    {0x1FA70, 0x1FAFF}, // pictographs extended A
    {0x20000, 0x2FFFD}, // CJK extensions B to F
    {0x30000, 0x3FFFD}, // CJK extension G and on
};

template <std::size_t size> bool inTable(const Range (&table)[size], char32_t codePoint) {
    // The first range that does not end before the character.
    const Range* found =
        std::lower_bound(std::begin(table), std::end(table), codePoint,
                         [](const Range& range, char32_t value) { return range.last < value; });
    return found != std::end(table) && found->first <= codePoint;
}

} // namespace

int characterColumns(char32_t codePoint) {
    if (inTable(zeroWidth, codePoint)) {
        return 0;
    }
    return inTable(wide, codePoint) ? 2 : 1;
}
