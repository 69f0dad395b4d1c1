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

std::size_t WindowsConsoleText::wholeAnsiPrefix(std::string_view bytes, std::size_t limit) const {
    if (ansiLeadByte == nullptr) {
        return std::min(bytes.size(), limit);
    }
    std::size_t whole = 0;
    while (whole < bytes.size()) {
        const bool lead = ansiLeadByte(static_cast<unsigned char>(bytes[whole]));
        const std::size_t next = whole + (lead ? 2 : 1);
        if (next > limit || next > bytes.size()) {
            break;
        }
        whole = next;
    }
    return whole;
}

bool WindowsConsoleText::nextRun(TextRun& run) {
    if (heldCount > 0) {
        if (pending.empty()) {
            return false;
        }
        return heldIsAnsi ? finishHeldAnsi(run) : finishHeldUtf8(run);
    }
    if (pending.empty()) {
        return false;
    }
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
    // The lead byte of a two-byte ANSI character, with the byte that ends it.
    joined[0] = held[0];
    joined[1] = pending.front();
    pending.remove_prefix(1);
    heldCount = 0;
    heldIsAnsi = false;
    lineIsAnsi = joined[1] != '\n' || rule == Rule::allAnsi;
    run = {std::string_view(joined, 2), TextEncoding::ansi};
    return true;
}

bool WindowsConsoleText::finishHeldUtf8(TextRun& run) {
    // Join the held start with as much of its rest as this write brings.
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
        heldCount = 0;
        pending.remove_prefix(taken);
        run = {candidate, TextEncoding::utf8};
        return true;
    }
    if (cut) {
        // Still cut: this write ended inside the same character.
        std::copy(candidate.begin(), candidate.end(), held);
        heldCount = candidate.size();
        pending = {};
        return false;
    }
    // Not a character after all: its line is no UTF-8. The bytes after the held ones are
    // still pending, and go out as ANSI (or, with every byte as UTF-8, as they come).
    const bool allUtf8 = rule == Rule::allUtf8;
    run = {std::string_view(joined, heldCount), allUtf8 ? TextEncoding::utf8 : TextEncoding::ansi};
    heldCount = 0;
    lineIsAnsi = !allUtf8;
    return true;
}

WindowsConsoleText::Taken WindowsConsoleText::takeUtf8(std::string_view segment, TextRun& run) {
    bool cut = false;
    const std::size_t valid = validPrefix(segment, cut);
    if (valid == segment.size()) {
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
        return Taken::notUtf8;
    }
    // The write ends inside a character: show what comes before it, then hold the rest.
    if (valid > 0) {
        pending.remove_prefix(valid);
        run = {segment.substr(0, valid), TextEncoding::utf8};
        return Taken::run;
    }
    std::copy(segment.begin(), segment.end(), held);
    heldCount = segment.size();
    pending = {};
    return Taken::nothing;
}

bool WindowsConsoleText::takeAnsi(std::string_view segment, TextRun& run) {
    // In a double-byte code page the write may end inside a character: hold its lead byte.
    const bool endsLine = segment.back() == '\n';
    const std::size_t whole = endsLine ? segment.size() : wholeAnsiPrefix(segment, segment.size());
    pending.remove_prefix(segment.size());
    lineIsAnsi = !endsLine || rule == Rule::allAnsi;
    if (whole < segment.size()) {
        held[0] = segment[whole];
        heldCount = 1;
        heldIsAnsi = true;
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
    heldCount = 0;
    heldIsAnsi = false;
    return true;
}

std::size_t WindowsConsoleText::pieceLength(TextRun run, std::size_t limit) const {
    const std::string_view bytes = run.bytes;
    if (bytes.size() <= limit) {
        return bytes.size();
    }
    if (run.encoding == TextEncoding::utf8) {
        // A run of UTF-8 is valid, but for a last byte that begins nothing when every byte is
        // shown as UTF-8: its characters begin at most 3 bytes back.
        std::size_t piece = limit;
        while (piece > 0 && isUtf8Continuation(static_cast<unsigned char>(bytes[piece]))) {
            --piece;
        }
        return piece > 0 ? piece : limit;
    }
    const std::size_t piece = wholeAnsiPrefix(bytes, limit);
    return piece > 0 ? piece : limit;
}
