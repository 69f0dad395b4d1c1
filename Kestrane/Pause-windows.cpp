#include "Pause.h"

#include "StandardStreams.h"

#include <algorithm>
#include <conio.h>
#include <iterator>
#include <ostream>
#include <windows.h>

namespace {

// The system folder's cmd.exe, written into `path`, which holds MAX_PATH characters, the
// most that CreateProcess takes for a program's path; false when it does not fit.
bool systemInterpreterPath(wchar_t (&path)[MAX_PATH]) {
    const wchar_t file[] = L"\\cmd.exe";
    const UINT folder = GetSystemDirectoryW(path, MAX_PATH);
    if (folder == 0 || folder + std::size(file) > MAX_PATH) {
        return false;
    }
    std::copy(std::begin(file), std::end(file), path + folder);
    return true;
}

// Runs the interpreter at `path` with "cmd /c pause" on the program's console, which it
// inherits (no handle of the program's goes with it), and waits for it to end. False when
// it could not be started. Once it has started, its exit code says nothing of the wait,
// which has been made: cmd ends a pause that waited with a non-zero code when, for one, an
// AutoRun command of the registry left ERRORLEVEL set. std::system cannot tell the two apart
// (its -1 is also an exit code), so the interpreter is started here.
bool pausedBy(const wchar_t* path) {
    wchar_t commandLine[] = L"cmd /c pause";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(path, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process) == 0) {
        return false;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// Whether `path` names its folder from a drive's root or a share's (C:\..., \\server\...),
// so that the current folder takes no part in finding it.
bool isFullPath(const wchar_t* path) {
    const bool fromDrive =
        path[0] != L'\0' && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    const bool fromShare = path[0] == L'\\' && path[1] == L'\\';
    return fromDrive || fromShare;
}

// The command interpreter's pause, whose prompt is the one Windows users know, in their
// language. The interpreter is COMSPEC's when it names one by its full path: CreateProcess
// would complete any other name from the current folder, the trip's, where a file of the
// same name must never be run in its place. A COMSPEC that is no full path, or names no
// program that can be started (a path that has gone), is passed over for the system
// folder's cmd.exe. False only when neither could be run.
bool interpreterPause() {
    wchar_t path[MAX_PATH];
    const DWORD named = GetEnvironmentVariableW(L"COMSPEC", path, MAX_PATH);
    if (named > 0 && named < MAX_PATH && isFullPath(path) && pausedBy(path)) {
        return true;
    }
    return systemInterpreterPath(path) && pausedBy(path);
}

// The pause for when the interpreter's cannot be run: the prompt, a key from the console,
// and the line ended, so that the wait is not lost unseen.
void ownPause(std::ostream& out) {
    out << pausePrompt << std::flush;
    (void)_getch();
    out << std::endl;
}

} // namespace

void pauseConsole(std::ostream& out) {
    // Only a person at the console, who sees the report there, can press the key. With the
    // report in a file or a pipe the prompt goes with it, in the program's own words and
    // bytes: the interpreter's would be in the language and code page of that Windows, in a
    // file whose report is in the encoding of input.txt. With the input a file or a pipe,
    // the console shows the same prompt and the line ended, and nothing waits.
    if (!standardInputIsConsole() || !standardOutputIsConsole()) {
        out << pausePrompt << std::endl;
        return;
    }
    // "pause" writes its own prompt; what the report wrote must stand before it.
    out.flush();
    // A key pressed while the report was being written must not end the wait unseen.
    FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
    if (!interpreterPause()) {
        ownPause(out);
    }
}
