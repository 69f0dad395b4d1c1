// A stand-in for the command interpreter, for the tests under wine: whatever it is asked, it
// runs the real interpreter's pause on the console it was started on, and once that pause
// has waited for its key, ends with status 1, as cmd does after a pause when an AutoRun
// command of the registry has left ERRORLEVEL set. A program that takes such a status for
// an interpreter that could not run pauses a second time.
#include <cstdio>
#include <windows.h>

int main() {
    wchar_t interpreter[MAX_PATH];
    const UINT folder = GetSystemDirectoryW(interpreter, MAX_PATH - 8);
    if (folder == 0 || folder >= MAX_PATH - 8) {
        std::fputs("pause_then_fail: no system folder\n", stderr);
        return 2;
    }
    lstrcpyW(interpreter + folder, L"\\cmd.exe");
    wchar_t commandLine[] = L"cmd /c pause";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(interpreter, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process) == 0) {
        std::fputs("pause_then_fail: cannot start cmd.exe\n", stderr);
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 1;
}
