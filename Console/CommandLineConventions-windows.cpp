#include "CommandLineConventions.h"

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

// `wide`, a whole argument, as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8Of(const wchar_t* wide) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) {
        return std::string();
    }
    std::string text(static_cast<std::string::size_type>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], bytes, nullptr, nullptr);
    text.pop_back(); // the terminating null that the conversion writes
    return text;
}

} // namespace

bool platformCommandLineArguments(std::vector<std::string>& arguments) {
    int count = 0;
    const std::unique_ptr<LPWSTR, LocalMemoryFree> wide(
        CommandLineToArgvW(GetCommandLineW(), &count));
    if (!wide || count < 1) {
        return false;
    }
    arguments.clear();
    arguments.reserve(static_cast<std::vector<std::string>::size_type>(count));
    for (int i = 0; i < count; ++i) {
        arguments.push_back(utf8Of(wide.get()[i]));
    }
    return true;
}
