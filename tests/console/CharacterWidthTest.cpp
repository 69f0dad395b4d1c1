/*
 * Holds characterColumns to a table of code points: no column for marks, two for wide characters,
 * one for the rest.
 */
#include "CharacterWidth.h"

#include <gtest/gtest.h>

#include <ios>

namespace {

// Each row is a table's edge: the first or last of a range, or just outside one.
TEST(CharacterWidth, GivesWideCharactersTwoColumnsAndMarksNone) {
    struct WidthCase {
        char32_t codePoint;
        int columns;
    };
    // Neighbouring rows hold an edge from both sides: 0xD7A3 takes two columns and 0xD7A4 one, so
    // a range that ended one code point early or late would fail a row.
    const WidthCase cases[] = {
        {U'a', 1},    {0x00E9, 1},  {0x0300, 0},  {0x036F, 0},  {0x0370, 1},  {0x05BF, 0},
        {0x05C0, 1},  {0x1100, 2},  {0x115F, 2},  {0x1160, 0},  {0x200A, 1},  {0x200B, 0},
        {0x200D, 0},  {0x200F, 0},  {0x2010, 1},  {0x2E7F, 1},  {0x2E80, 2},  {0x303E, 2},
        {0x303F, 1},  {0x3099, 0},  {0x4E00, 2},  {0x9FFF, 2},  {0xAC00, 2},  {0xD7A3, 2},
        {0xD7A4, 1},  {0xFE0F, 0},  {0xFF01, 2},  {0xFF61, 1},  {0xFFFD, 1},  {0x1F600, 2},
        {0x1F64F, 2}, {0x1F650, 1}, {0x20000, 2}, {0x3FFFD, 2}, {0xE0100, 0}, {0x10FFFF, 1},
    };
    for (const WidthCase& row : cases) {
        EXPECT_EQ(characterColumns(row.codePoint), row.columns) << std::hex << row.codePoint;
    }
}

} // namespace
