#include "StandardStreams.h"

#include "VisibleControls.h"
#include "WindowsConsoleText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string_view>
#include <windows.h>

namespace {

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

bool isAnsiLeadByte(unsigned char byte) {
    return IsDBCSLeadByteEx(CP_ACP, byte) != 0;
}

// Why a write of standard output failed. The C runtime takes a pipe whose reader has gone
// for an invalid argument; it is the broken pipe that POSIX names.
const char* writeFailure() {
    return std::strerror(isBrokenPipeError(_doserrno) ? EPIPE : errno);
}

// What the console still holds back of the output: kept between writes.
WindowsConsoleText shownText(isAnsiLeadByte);

// Shows one run on the console, converted to UTF-16 in pieces that end between characters;
// with `controlsVisible`, each control in its visible form. Controls are found among the
// characters that the conversion gives, not among the bytes: in an ANSI code page a byte 80
// to 9F is mostly a character of its own (cp1252's 85 is "…", and its C2 85 is "Â…") or, in
// cp932, a lead byte, but the code page's table makes some of them C1 controls (cp1252's 81,
// 8D, 8F, 90 and 9D, cp932's 80), which the console would be sent as they are.
bool showRun(HANDLE console, TextRun run, bool controlsVisible) {
    const UINT codePage = run.encoding == TextEncoding::utf8 ? CP_UTF8 : CP_ACP;
    constexpr std::size_t pieceSize = 1024; // bytes; never more UTF-16 units than bytes
    wchar_t wide[pieceSize];
    wchar_t visible[pieceSize * visibleGrowth];
    std::string_view rest = run.bytes;
    while (!rest.empty()) {
        const std::size_t piece = shownText.pieceLength({rest, run.encoding}, pieceSize);
        const int units = MultiByteToWideChar(codePage, 0, rest.data(), static_cast<int>(piece),
                                              wide, static_cast<int>(pieceSize));
        const wchar_t* shown = wide;
        std::size_t shownUnits = units > 0 ? static_cast<std::size_t>(units) : 0;
        if (controlsVisible) {
            shownUnits = copyVisible(wide, shownUnits, visible);
            shown = visible;
        }
        for (std::size_t done = 0; done < shownUnits;) {
            DWORD written = 0;
            if (WriteConsoleW(console, shown + done, static_cast<DWORD>(shownUnits - done),
                              &written, nullptr) == 0 ||
                written == 0) {
                return false;
            }
            done += written;
        }
        rest.remove_prefix(piece);
    }
    return true;
}

// Shows `bytes` on the console, as WindowsConsoleText takes them apart into runs.
bool showOnConsole(HANDLE console, const char* bytes, std::size_t size, bool controlsVisible,
                   const char*& reason) {
    shownText.feed(std::string_view(bytes, size));
    TextRun run;
    while (shownText.nextRun(run)) {
        if (!showRun(console, run, controlsVisible)) {
            reason = "the console cannot be written";
            return false;
        }
    }
    return true;
}

// Writes all of `bytes` to standard output, which is no console.
bool writeToFile(const char* bytes, std::size_t size, const char*& reason) {
    while (size > 0) {
        const int written =
            _write(1, bytes, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
        if (written < 0) {
            reason = writeFailure();
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Whether the next byte read from the console begins a line: Ctrl-Z there ends the input.
bool atLineStart = true;
// The first half of a character that a read cut in two, for the next read.
wchar_t carriedSurrogate = 0;

long readConsole(HANDLE console, char* buffer, std::size_t size, const char*& reason) {
    constexpr std::size_t wideSize = 1024;
    wchar_t wide[wideSize];
    // A UTF-16 unit takes at most 3 bytes of UTF-8, and a pair of them 4.
    const std::size_t room = std::min(wideSize, size / 3) - 1;
    while (true) {
        std::size_t count = 0;
        if (carriedSurrogate != 0) {
            wide[count++] = carriedSurrogate;
            carriedSurrogate = 0;
        }
        DWORD got = 0;
        if (ReadConsoleW(console, wide + count, static_cast<DWORD>(room), &got, nullptr) == 0) {
            reason = "the console cannot be read";
            return -1;
        }
        count += got;
        if (count == 0) {
            return 0;
        }
        if (atLineStart && wide[0] == 0x1A) {
            return 0;
        }
        if (IS_HIGH_SURROGATE(wide[count - 1])) {
            carriedSurrogate = wide[--count];
            if (count == 0) {
                continue;
            }
        }
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), buffer,
                                              static_cast<int>(size), nullptr, nullptr);
        if (bytes <= 0) {
            reason = "the console's text cannot be read";
            return -1;
        }
        atLineStart = buffer[bytes - 1] == '\n';
        return bytes;
    }
}

// Whether standard input, which is no console, has been put in binary mode.
bool inputInBinary = false;

} // namespace

bool writeStandardOutput(const char* bytes, std::size_t size, const char*& reason) {
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    if (isConsole(console)) {
        return showOnConsole(console, bytes, size, true, reason);
    }
    return writeToFile(bytes, size, reason);
}

bool writeStandardOutputAsIs(const char* bytes, std::size_t size, const char*& reason) {
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    if (isConsole(console)) {
        return showOnConsole(console, bytes, size, false, reason);
    }
    return writeToFile(bytes, size, reason);
}

void showStandardOutputAs(TextEncoding encoding) {
    shownText.showAllAs(encoding);
}

void finishStandardOutput() {
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    TextRun run;
    if (isConsole(console) && shownText.releaseHeld(run)) {
        showRun(console, run, true);
    }
}

long readStandardInput(char* buffer, std::size_t size, const char*& reason) {
    HANDLE console = GetStdHandle(STD_INPUT_HANDLE);
    if (isConsole(console)) {
        return readConsole(console, buffer, size, reason);
    }
    if (!inputInBinary) {
        // Text mode would end the input at any 0x1A byte and take CR LF out of it, bytes of
        // UTF-16 and UTF-32 code units too (U+041A, U+0D0A).
        _setmode(0, _O_BINARY);
        inputInBinary = true;
    }
    const int got = _read(0, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    if (got < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    return got;
}

bool standardInputIsConsole() {
    return isConsole(GetStdHandle(STD_INPUT_HANDLE));
}

bool standardOutputIsConsole() {
    return isConsole(GetStdHandle(STD_OUTPUT_HANDLE));
}

bool isBrokenPipeError(unsigned long error) {
    return error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED ||
           error == ERROR_BROKEN_PIPE;
}
