// Presses keys on this program's console, before the program it starts can look, and then
// runs that program on the same console: what a person types before the program reads, or
// while it writes, which wine's console would otherwise take from the terminal only once a
// program reads.
//
// Usage: console_keys KEYS PROGRAM
//   KEYS: the characters of the keys, as UTF-16 code units in hexadecimal separated by
//   commas (1a,d is Ctrl-Z then Enter); each becomes a key down and a key up.
// Ends with PROGRAM's exit status, or 2 when it cannot do what it was asked.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// The code units that `text` lists, or none when it is no such list.
std::vector<wchar_t> parseKeys(const char* text) {
    std::vector<wchar_t> keys;
    while (*text != '\0') {
        char* end = nullptr;
        const unsigned long unit = std::strtoul(text, &end, 16);
        if (end == text || unit > 0xFFFF || (*end != ',' && *end != '\0')) {
            return {};
        }
        keys.push_back(static_cast<wchar_t>(unit));
        text = *end == ',' ? end + 1 : end;
    }
    return keys;
}

// The key that gives `character`, with the virtual key and the shift state that a keyboard
// would report too (Ctrl for Ctrl-Z's 0x1A), so that a console reads it as if typed.
INPUT_RECORD keyEvent(wchar_t character, bool down) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    key.bKeyDown = down ? TRUE : FALSE;
    key.wRepeatCount = 1;
    key.uChar.UnicodeChar = character;
    const SHORT scan = VkKeyScanW(character);
    if (scan != -1) {
        key.wVirtualKeyCode = static_cast<WORD>(scan & 0xFF);
        key.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(key.wVirtualKeyCode, 0));
        const int shifts = (scan >> 8) & 0xFF;
        key.dwControlKeyState = ((shifts & 1) != 0 ? SHIFT_PRESSED : 0) |
                                ((shifts & 2) != 0 ? LEFT_CTRL_PRESSED : 0) |
                                ((shifts & 4) != 0 ? LEFT_ALT_PRESSED : 0);
    }
    return record;
}

bool pressKeys(const std::vector<wchar_t>& keys) {
    std::vector<INPUT_RECORD> records;
    for (const wchar_t key : keys) {
        records.push_back(keyEvent(key, true));
        records.push_back(keyEvent(key, false));
    }
    DWORD written = 0;
    return WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), records.data(),
                              static_cast<DWORD>(records.size()), &written) != 0 &&
           written == records.size();
}

std::wstring wide(const char* text) {
    const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring result(units > 0 ? static_cast<std::size_t>(units) : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, result.data(), units);
    result.resize(result.size() - 1);
    return result;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::vector<wchar_t> keys = argc == 3 ? parseKeys(argv[1]) : std::vector<wchar_t>();
    if (keys.empty()) {
        std::fputs("usage: console_keys KEYS PROGRAM\n", stderr);
        return 2;
    }
    if (!pressKeys(keys)) {
        std::fputs("console_keys: cannot write to the console's input\n", stderr);
        return 2;
    }
    const std::wstring program = wide(argv[2]);
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &process) == 0) {
        std::fputs("console_keys: cannot start the program\n", stderr);
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
