#include "WindowsConsoleText.h"

#include "Utf8.h"

#include <algorithm>

std::size_t WindowsConsoleText::validPrefix(std::string_view bytes, bool& cut) {
    Utf8Check check;
    std::size_t whole = 0; // where the last whole character ends
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (!check.takeByte(static_cast<unsigned char>(bytes[at]))) {
            cut = false;
            return whole;
        }
        if (check.atCharacterEnd()) {
            whole = at + 1;
        }
    }
    cut = !check.atCharacterEnd();
    return whole;
}

void WindowsConsoleText::showAllAs(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::utf8:
        rule = Rule::allUtf8;
        lineIsAnsi = false;
        return;
    case TextEncoding::ansi:
        rule = Rule::allAnsi;
        lineIsAnsi = true;
        return;
    }
}

void WindowsConsoleText::feed(std::string_view bytes) {
    pending = bytes;
}

namespace {

// Whether `byte` can be the second byte of a two-byte ANSI character. No double-byte code page
// of Windows (932, 936, 949, 950) has one below 0x40, where the line ends, blanks, digits and
// most punctuation lie. A conversion that paired a lead byte with one of those, as a name cut
// inside a character in a file of another code page has it, would take the program's own
// comma or line end into that character.
bool ansiSecondByte(unsigned char byte) {
    return byte >= 0x40;
}

} // namespace

WindowsConsoleText::AnsiCharacter
WindowsConsoleText::ansiCharacterAt(std::string_view bytes) const {
    if (ansiLeadByte == nullptr || !ansiLeadByte(static_cast<unsigned char>(bytes[0]))) {
        return AnsiCharacter::single;
    }
    if (bytes.size() < 2) {
        return AnsiCharacter::cut;
    }
    return ansiSecondByte(static_cast<unsigned char>(bytes[1])) ? AnsiCharacter::pair
                                                                : AnsiCharacter::loneLead;
}

std::size_t WindowsConsoleText::wholeAnsiLength(std::string_view bytes) const {
    if (ansiLeadByte == nullptr) {
        return bytes.size();
    }
    std::size_t whole = 0;
    while (whole < bytes.size()) {
        switch (ansiCharacterAt(bytes.substr(whole))) {
        case AnsiCharacter::single:
        case AnsiCharacter::loneLead:
            whole += 1;
            break;
        case AnsiCharacter::pair:
            whole += 2;
            break;
        case AnsiCharacter::cut:
            return whole;
        }
    }
    return whole;
}

void WindowsConsoleText::holdAnsiLead(char lead) {
    held[0] = lead;
    heldCount = 1;
    heldIsAnsi = true;
}

void WindowsConsoleText::holdUtf8Start(std::string_view start) {
    std::copy(start.begin(), start.end(), held);
    heldCount = start.size();
    heldIsAnsi = false;
}

void WindowsConsoleText::dropHeld() {
    heldCount = 0;
    heldIsAnsi = false;
}

bool WindowsConsoleText::nextRun(TextRun& run) {
    // Held bytes come before every pending one, so they go first; while the write that
    // completes them has not come, there is nothing to give out.
    if (heldCount > 0) {
        if (pending.empty()) {
            return false;
        }
        return heldIsAnsi ? finishHeldAnsi(run) : finishHeldUtf8(run);
    }
    if (pending.empty()) {
        return false;
    }
    // One run never crosses a line end: by line, each line decides its own encoding.
    const std::size_t lineEnd = pending.find('\n');
    const std::string_view segment =
        pending.substr(0, lineEnd == std::string_view::npos ? pending.size() : lineEnd + 1);
    if (!lineIsAnsi) {
        switch (takeUtf8(segment, run)) {
        case Taken::run:
            return true;
        case Taken::nothing:
            return false;
        case Taken::notUtf8:
            break;
        }
    }
    return takeAnsi(segment, run);
}

bool WindowsConsoleText::finishHeldAnsi(TextRun& run) {
    // The run is made in `joined`, since `held` is free again once it is read.
    joined[0] = held[0];
    dropHeld();
    if (!ansiSecondByte(static_cast<unsigned char>(pending.front()))) {
        // The next byte cannot end the character: the lead byte goes out alone, and the
        // byte after it stays pending, the rest of the same line, still read as ANSI unless
        // showAllAs has since said that all of the text is UTF-8.
        run = {std::string_view(joined, 1), TextEncoding::ansi};
        return true;
    }
    // The lead byte of a two-byte ANSI character, with the byte that ends it.
    joined[1] = pending.front();
    pending.remove_prefix(1);
    run = {std::string_view(joined, 2), TextEncoding::ansi};
    return true;
}

bool WindowsConsoleText::finishHeldUtf8(TextRun& run) {
    // Join the held start with as much of its rest as this write brings. Those bytes are
    // copied, not yet taken: `pending` keeps them until the join is found to be a character.
    unsigned char low = 0;
    unsigned char high = 0;
    const std::size_t length = utf8SequenceLength(static_cast<unsigned char>(held[0]), low, high);
    const std::size_t taken = std::min(length - heldCount, pending.size());
    std::copy(held, held + heldCount, joined);
    std::copy(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(taken),
              joined + heldCount);
    const std::string_view candidate(joined, heldCount + taken);
    bool cut = false;
    if (validPrefix(candidate, cut) == candidate.size()) {
        // A whole character: held and pending bytes alike are given out in it.
        dropHeld();
        pending.remove_prefix(taken);
        run = {candidate, TextEncoding::utf8};
        return true;
    }
    if (cut) {
        // Still cut: this write ended inside the same character, and all of it is held now.
        holdUtf8Start(candidate);
        pending = {};
        return false;
    }
    // Not a character after all: its line is no UTF-8. The bytes after the held ones are
    // still pending, and go out as ANSI (or, with every byte as UTF-8, as they come).
    if (rule == Rule::allUtf8) {
        run = {std::string_view(joined, heldCount), TextEncoding::utf8};
        dropHeld();
        return true;
    }
    // By line, the rest of this line is ANSI, up to and with its LF.
    lineIsAnsi = true;
    return takeHeldAsAnsi(run);
}

bool WindowsConsoleText::takeHeldAsAnsi(TextRun& run) {
    // In a double-byte code page the last held byte may lead a character whose second byte
    // is the first pending one (E0 40 is one character of Shift-JIS): it stays held, as ANSI,
    // this time with pending bytes after it, and the next call completes it.
    const std::size_t whole = wholeAnsiLength(std::string_view(joined, heldCount));
    if (whole == heldCount) {
        run = {std::string_view(joined, heldCount), TextEncoding::ansi};
        dropHeld();
        return true;
    }
    holdAnsiLead(joined[whole]);
    if (whole == 0) {
        return finishHeldAnsi(run);
    }
    run = {std::string_view(joined, whole), TextEncoding::ansi};
    return true;
}

WindowsConsoleText::Taken WindowsConsoleText::takeUtf8(std::string_view segment, TextRun& run) {
    bool cut = false;
    const std::size_t valid = validPrefix(segment, cut);
    if (valid == segment.size()) {
        // All valid: given out whole. When it ends the line, the next line starts as UTF-8
        // again, as lineIsAnsi is already false.
        pending.remove_prefix(segment.size());
        run = {segment, TextEncoding::utf8};
        return Taken::run;
    }
    if (!cut && rule == Rule::allUtf8) {
        // Shown as UTF-8 all the same: the valid start, and the byte that begins nothing.
        pending.remove_prefix(valid + 1);
        run = {segment.substr(0, valid + 1), TextEncoding::utf8};
        return Taken::run;
    }
    if (!cut) {
        // An invalid byte: takeAnsi takes the whole segment, its valid start included, and
        // makes the rest of the line ANSI.
        return Taken::notUtf8;
    }
    // The write ends inside a character: show what comes before it, then hold the rest.
    if (valid > 0) {
        pending.remove_prefix(valid);
        run = {segment.substr(0, valid), TextEncoding::utf8};
        return Taken::run;
    }
    // Only the cut character is left, the last bytes of the write: held until the next.
    holdUtf8Start(segment);
    pending = {};
    return Taken::nothing;
}

bool WindowsConsoleText::takeAnsi(std::string_view segment, TextRun& run) {
    // In a double-byte code page the write may end inside a character: hold its lead byte.
    // A segment that ends its line is whole: a lead byte before its LF cannot pair with it,
    // and goes out as a character alone.
    const bool endsLine = segment.back() == '\n';
    const std::size_t whole = endsLine ? segment.size() : wholeAnsiLength(segment);
    pending.remove_prefix(segment.size());
    // By line, a line whose LF has not come yet stays ANSI into the next write, and the line
    // after an LF starts as UTF-8 again; with every byte as ANSI, every line is ANSI. (With
    // every byte as UTF-8, no segment comes here.)
    lineIsAnsi = !endsLine || rule == Rule::allAnsi;
    if (whole < segment.size()) {
        // The lead byte was the write's last byte, so nothing is left pending after it.
        holdAnsiLead(segment[whole]);
        if (whole == 0) {
            return false;
        }
    }
    run = {segment.substr(0, whole), TextEncoding::ansi};
    return true;
}

bool WindowsConsoleText::releaseHeld(TextRun& run) {
    if (heldCount == 0) {
        return false;
    }
    std::copy(held, held + heldCount, joined);
    run = {std::string_view(joined, heldCount), TextEncoding::ansi};
    dropHeld();
    return true;
}

std::size_t WindowsConsoleText::pieceLength(TextRun run, std::size_t limit) const {
    const std::string_view bytes = run.bytes;
    if (run.encoding == TextEncoding::ansi && ansiLeadByte != nullptr) {
        return ansiPieceLength(bytes, limit);
    }
    if (bytes.size() <= limit) {
        return bytes.size();
    }
    if (run.encoding == TextEncoding::ansi) {
        return limit;
    }
    // A run of UTF-8 is valid, but for a last byte that begins nothing when every byte is
    // shown as UTF-8: its characters begin at most 3 bytes back.
    std::size_t piece = limit;
    while (piece > 0 && isUtf8Continuation(static_cast<unsigned char>(bytes[piece]))) {
        --piece;
    }
    return piece > 0 ? piece : limit;
}

std::size_t WindowsConsoleText::ansiPieceLength(std::string_view bytes, std::size_t limit) const {
    // Whole characters up to the limit. A lead byte alone ends its piece, so that the
    // conversion cannot take the byte after it into it; so does one that ends the run, whose
    // rest never came.
    std::size_t piece = 0;
    while (piece < bytes.size()) {
        std::size_t length = 1;
        bool endsPiece = false;
        switch (ansiCharacterAt(bytes.substr(piece))) {
        case AnsiCharacter::single:
            break;
        case AnsiCharacter::pair:
            length = 2;
            break;
        case AnsiCharacter::loneLead:
        case AnsiCharacter::cut:
            endsPiece = true;
            break;
        }
        if (piece + length > limit) {
            break;
        }
        piece += length;
        if (endsPiece) {
            break;
        }
    }
    return piece > 0 ? piece : std::min(limit, bytes.size());
}
