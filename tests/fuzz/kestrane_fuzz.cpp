// Arbitrary bytes as the content of the trip file, through its text, reading and the whole
// report. Beyond surviving them, the report must hold one "Destination: " line per record
// that the text's lines make, in order, and end with the total; and every line, read as a
// cost, must give exactly what the stream's own reading of a double gives, by either of its
// readings. The text decoder, on the same bytes in any pieces, keeps its own rules.
#include "CostLine.h"
#include "CostLineByStrtod.h"
#include "Itinerary.h"
#include "TextDecoder.h"
#include "TripRecords.h"

#include "CostReferences.h"
#include "FuzzCheck.h"
#include "PiecesBuffer.h"
#include "ProgramTexts.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Records as the text's lines make them: a line is what ends with LF, less a CR before it,
// or a last stretch without one; blank lines (empty, or spaces and tabs only) after the last
// that holds anything else are none. Two lines make a record, and a lone last line makes one
// too.
std::size_t recordsIn(const std::string& text) {
    std::size_t lines = 0;
    std::size_t linesWithSomething = 0; // the lines up to the last that holds anything else
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool lineEnd = end != std::string::npos;
        end = lineEnd ? end : text.size();
        std::string line = text.substr(start, end - start);
        if (lineEnd && !line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const bool blank = line.find_first_not_of(" \t") == std::string::npos;
        ++lines;
        linesWithSomething = blank ? linesWithSomething : lines;
        start = end + 1;
    }
    return (linesWithSomething + 1) / 2;
}

// Both readings of a cost agree, and, where the streams are libstdc++'s (the rule; other
// libraries' streams read hexadecimal numbers, infinities and NaN too), with the stream.
void requireCostReadsAsTheStreamDoes(const std::string& line) {
    const double actual = readCost(line);
    FUZZ_REQUIRE(sameDouble(actual, readCostByStrtod(line)));
#if defined(__GLIBCXX__)
    FUZZ_REQUIRE(!strtodReads(line) || sameDouble(actual, costByTheStream(line)));
#endif
}

// The text as the decoder makes it of `content`, arriving in pieces of `piece` bytes.
std::string textOf(const std::string& content, std::size_t piece) {
    PiecesBuffer file(PiecesBuffer::cut(content, piece));
    TextDecoder text(file);
    return std::string(std::istreambuf_iterator<char>(&text), std::istreambuf_iterator<char>());
}

// Whether `text` is well-formed UTF-8: shortest forms, no surrogates, nothing beyond U+10FFFF.
bool isUtf8(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC2 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF5 ? 4
                                                 : 0;
        if (length == 0 || at + length > text.size()) {
            return false;
        }
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t next = 1; next < length; ++next) {
            const auto byte = static_cast<unsigned char>(text[at + next]);
            if ((byte & 0xC0) != 0x80) {
                return false;
            }
            codePoint = (codePoint << 6) | (byte & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < least[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        at += length;
    }
    return true;
}

bool startsWith(const std::string& content, const char* mark, std::size_t length) {
    return content.compare(0, length, mark, length) == 0;
}

// Without a UTF-16 or UTF-32 mark the text is the content's bytes up to its first Ctrl-Z,
// less a UTF-8 mark; with one, it is UTF-8, at most three bytes for each UTF-16 unit and
// four for each UTF-32 unit. The same however the bytes arrive.
std::string requireTheTextKeepsItsRules(const std::string& content) {
    const std::string text = textOf(content, content.size() + 1);
    const bool utf32 =
        startsWith(content, "\xFF\xFE\0\0", 4) || startsWith(content, "\0\0\xFE\xFF", 4);
    const bool utf16 =
        !utf32 && (startsWith(content, "\xFF\xFE", 2) || startsWith(content, "\xFE\xFF", 2));
    if (utf32) {
        FUZZ_REQUIRE(isUtf8(text) && text.size() <= content.size());
    } else if (utf16) {
        FUZZ_REQUIRE(isUtf8(text) && text.size() <= 3 * ((content.size() - 1) / 2));
    } else {
        const std::string bytes =
            startsWith(content, "\xEF\xBB\xBF", 3) ? content.substr(3) : content;
        FUZZ_REQUIRE(text == bytes.substr(0, bytes.find('\x1A')));
    }
    FUZZ_REQUIRE(textOf(content, 1) == text);
    FUZZ_REQUIRE(textOf(content, 3) == text);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    const std::string text = requireTheTextKeepsItsRules(content);
    // Read as the program reads it, the file's buffer bringing a few bytes a read.
    PiecesBuffer file(PiecesBuffer::cut(content, 7));
    TextDecoder decoder(file);
    std::istream in(&decoder);
    Itinerary list;
    readLegs(in, list);
    std::ostringstream out;
    list.print(out);

    const std::string report = out.str();
    std::size_t destinations = 0;
    std::size_t lineStart = 0;
    std::string lastLine;
    while (lineStart < report.size()) {
        const std::size_t lineEnd = report.find('\n', lineStart);
        FUZZ_REQUIRE(lineEnd != std::string::npos); // every line of the report is ended
        lastLine = report.substr(lineStart, lineEnd - lineStart);
        if (startsWith(lastLine, texts::destinationLabel, std::strlen(texts::destinationLabel))) {
            ++destinations;
        }
        lineStart = lineEnd + 1;
    }
    FUZZ_REQUIRE(destinations == recordsIn(text));
    FUZZ_REQUIRE(startsWith(lastLine, texts::totalLabel, std::strlen(texts::totalLabel)));

    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        requireCostReadsAsTheStreamDoes(line);
    }
    return 0;
}
