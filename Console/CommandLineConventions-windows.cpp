#include "CommandLineConventions.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

const CommandLineConventions& platformCommandLineConventions() {
    return windowsCommandLineConventions;
}

namespace {

// Frees what CommandLineToArgvW returns.
struct LocalMemoryFree {
    void operator()(LPWSTR* memory) const { LocalFree(memory); }
};

// `wide`, a whole argument, into `text` where it is ASCII and fits, else "": the options are
// ASCII, and no longer.
void asciiOf(const wchar_t* wide, char (&text)[16]) {
    std::size_t length = 0;
    for (; wide[length] != L'\0'; ++length) {
        if (length + 1 == sizeof text || wide[length] >= 0x80) {
            text[0] = '\0';
            return;
        }
        text[length] = static_cast<char>(wide[length]);
    }
    text[length] = '\0';
}

// Whether `argv` holds the C runtime's own arguments, as main is given them (a copy of
// them, in MinGW's start-up code); a list of a caller's own is taken as it is.
bool isTheRuntimesOwn(int argc, const char* const argv[]) {
    if (argc != __argc) {
        return false;
    }
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], __argv[i]) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

void visitPlatformArguments(int argc, const char* const argv[], bool (*visit)(const char*, void*),
                            void* context) {
    if (!isTheRuntimesOwn(argc, argv)) {
        visitArguments(argc, argv, visit, context);
        return;
    }
    int count = 0;
    const std::unique_ptr<LPWSTR, LocalMemoryFree> wide(
        CommandLineToArgvW(GetCommandLineW(), &count));
    if (!wide) {
        visitArguments(argc, argv, visit, context);
        return;
    }
    for (int i = 1; i < count; ++i) {
        char text[16];
        asciiOf(wide.get()[i], text);
        if (!visit(text, context)) {
            return;
        }
    }
}
