// Arbitrary bytes as the content of the trip file, through reading and the whole report.
// Beyond surviving them, the report must hold one "Destination: " line per record that the
// file's lines make, in order, and end with the total; and every line, read as a cost, must
// give exactly what the stream's own reading of a double gives, by either of its readings.
// The trip's text reader, on the same bytes in any pieces, keeps its own rules.
#include "CostReader.h"
#include "Itinerary.h"
#include "TextDecoder.h"
#include "TripFile.h"

#include "PiecesBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>

namespace {

// Records as the file's lines make them: a line is what ends with LF, or a last stretch
// without one; two lines make a record, and a lone last line makes one too.
std::size_t recordsIn(const std::string& content) {
    std::size_t lines = 0;
    for (char byte : content) {
        lines += byte == '\n' ? 1 : 0;
    }
    if (!content.empty() && content.back() != '\n') {
        ++lines;
    }
    return (lines + 1) / 2;
}

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool sameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Both readings of a cost agree, and, where the streams are libstdc++'s (the rule; other
// libraries' streams read hexadecimal numbers, infinities and NaN too), with the stream.
void requireCostReadsAsTheStreamDoes(const std::string& line) {
    const double actual = readCost(line);
    require(sameDouble(actual, readCostByStrtod(line)));
#if defined(__GLIBCXX__)
    std::istringstream parser(line);
    parser.imbue(std::locale::classic());
    double expected = 0.0;
    parser >> expected;
    require(sameDouble(actual, expected));
#endif
}

// The trip's text as its reader makes it of `content`, arriving in pieces of `piece` bytes.
std::string textOf(const std::string& content, std::size_t piece) {
    PiecesBuffer file(PiecesBuffer::cut(content, piece));
    TextDecoder text(file);
    return std::string(std::istreambuf_iterator<char>(&text), std::istreambuf_iterator<char>());
}

// Without a UTF-16 mark the text is the file's bytes, less a UTF-8 mark; with one, at most
// three bytes of UTF-8 for each code unit, and the same however the bytes arrive.
void requireTheTextKeepsItsRules(const std::string& content) {
    const std::string text = textOf(content, content.size() + 1);
    const bool utf16 =
        content.compare(0, 2, "\xFF\xFE") == 0 || content.compare(0, 2, "\xFE\xFF") == 0;
    if (utf16) {
        require(text.size() <= 3 * ((content.size() - 1) / 2));
    } else if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        require(text == content.substr(3));
    } else {
        require(text == content);
    }
    require(textOf(content, 1) == text);
    require(textOf(content, 3) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    requireTheTextKeepsItsRules(content);
    std::istringstream in(content, std::ios::in | std::ios::binary);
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
        require(lineEnd != std::string::npos); // every line of the report is ended
        lastLine = report.substr(lineStart, lineEnd - lineStart);
        if (lastLine.compare(0, 13, "Destination: ") == 0) {
            ++destinations;
        }
        lineStart = lineEnd + 1;
    }
    require(destinations == recordsIn(content));
    require(lastLine.compare(0, 13, "Total Cost: $") == 0);

    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        requireCostReadsAsTheStreamDoes(line);
    }
    return 0;
}
