#include "TextDecoder.h"

#include "PiecesBuffer.h"

#include <gtest/gtest.h>

#include <istream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Everything that TextDecoder makes of a file that arrives in `pieces`.
std::string textOf(std::vector<std::string> pieces) {
    PiecesBuffer file(std::move(pieces));
    TextDecoder text(file);
    return std::string(std::istreambuf_iterator<char>(&text), std::istreambuf_iterator<char>());
}

// "Zürich\r\n1€\n😀", the same text in each encoding.
const std::string utf8Text = "Z\xC3\xBCrich\r\n1\xE2\x82\xAC\n\xF0\x9F\x98\x80";
const std::string utf16LittleEndian = std::string("\xFF\xFEZ\0\xFC\0r\0i\0c\0h\0\r\0\n\0"
                                                  "1\0\xAC\x20\n\0\x3D\xD8\x00\xDE",
                                                  28);
const std::string utf16BigEndian = std::string("\xFE\xFF\0Z\0\xFC\0r\0i\0c\0h\0\r\0\n"
                                               "\0001\x20\xAC\0\n\xD8\x3D\xDE\x00",
                                               28);

TEST(TextDecoder, TheFirstBytesDecideTheEncoding) {
    const struct {
        const char* why;
        std::string file;
        std::string text;
    } cases[] = {
        {"no mark: bytes pass unchanged", "Paris\n\xE9\xFF\n", "Paris\n\xE9\xFF\n"},
        {"a UTF-8 mark is dropped", "\xEF\xBB\xBFParis\n", "Paris\n"},
        {"the mark alone", "\xEF\xBB\xBF", ""},
        {"only the first mark", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
        {"the start of a UTF-8 mark is text", "\xEF\xBBx", "\xEF\xBBx"},
        {"its first byte alone is text", "\xEF", "\xEF"},
        {"FF alone is text", "\xFFx", "\xFFx"},
        {"FE FE is text", "\xFE\xFE", "\xFE\xFE"},
        {"an empty file", "", ""},
        {"UTF-16 little-endian, as PowerShell and Notepad write it", utf16LittleEndian, utf8Text},
        {"UTF-16 big-endian", utf16BigEndian, utf8Text},
        {"a UTF-16 mark alone", "\xFF\xFE", ""},
        {"a later UTF-16 mark is text",
         std::string("\xFF\xFE\xFF\xFE"
                     "A\0",
                     6),
         "\xEF\xBB\xBF"
         "A"},
        {"NUL in UTF-16 is a NUL byte", std::string("\xFF\xFE\0\0A\0", 6), std::string("\0A", 2)},
        {"a high surrogate without its low half",
         std::string("\xFF\xFE\x3D\xD8"
                     "A\0",
                     6),
         "\xEF\xBF\xBD"
         "A"},
        {"a low surrogate alone",
         std::string("\xFF\xFE\x00\xDE"
                     "A\0",
                     6),
         "\xEF\xBF\xBD"
         "A"},
        {"a high surrogate at the end", "\xFF\xFE\x3D\xD8", "\xEF\xBF\xBD"},
        // The edges of the surrogate ranges: U+1F400, and U+10FFFF, the last character.
        {"the lowest low surrogate completes a pair", std::string("\xFF\xFE\x3D\xD8\x00\xDC", 6),
         "\xF0\x9F\x90\x80"},
        {"the highest surrogates make the last character", "\xFE\xFF\xDB\xFF\xDF\xFF",
         "\xF4\x8F\xBF\xBF"},
        {"a last byte that leaves a unit cut",
         std::string("\xFF\xFE"
                     "A\0B",
                     5),
         "A\xEF\xBF\xBD"},
        {"a high surrogate, then a cut unit", std::string("\xFF\xFE\x3D\xD8\0", 5),
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(textOf({row.file}), row.text) << row.why;
        // Byte by byte, as the slowest pipe brings it: the same text.
        EXPECT_EQ(textOf(PiecesBuffer::cut(row.file, 1)), row.text)
            << row.why << ", one byte a read";
    }
}

TEST(TextDecoder, AMarkInPiecesIsTheSameMark) {
    const struct {
        const char* why;
        std::vector<std::string> pieces;
        std::string text;
    } cases[] = {
        {"UTF-8 mark 1 + rest", {"\xEF", "\xBB\xBFX\n5\n"}, "X\n5\n"},
        {"UTF-8 mark 2 + rest", {"\xEF\xBB", "\xBFX\n5\n"}, "X\n5\n"},
        {"the start of a mark, then text", {"\xEF\xBB", "X\n"}, "\xEF\xBBX\n"},
        {"UTF-16 mark 1 + rest", {"\xFF", std::string("\xFEX\0\n\0", 5)}, "X\n"},
        {"a surrogate pair cut between reads",
         {"\xFF\xFE\x3D", std::string("\xD8\0", 2), "\xDE"},
         "\xF0\x9F\x98\x80"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(textOf(row.pieces), row.text) << row.why;
    }
}

TEST(TextDecoder, WhatCameBeforeAReadErrorIsPassedOnFirst) {
    PiecesBuffer file({"Paris\n250.5\n", "Ro"}, true);
    TextDecoder text(file);
    std::istream in(&text);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "Paris");
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "250.5");
    std::getline(in, line);
    EXPECT_TRUE(in.bad()) << "the error comes after the bytes before it";
}

} // namespace
