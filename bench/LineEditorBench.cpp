// The line editor taking a paste of 1,000 to 100,000 bytes, as a terminal delivers it: byte by
// byte, with what to write taken after each read of 4,096 bytes. Pasted at the end of an
// answer, and into its middle (after one character and Home). The time must grow linearly, and
// the bytes written must be about the size of the paste, whatever its length.
#include "LineEditor.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Names and blanks, with a few UTF-8 characters among them.
std::string pasteOf(std::size_t bytes) {
    const std::string piece = "Workstation Caf\xc3\xa9 \xe6\x9d\xb1 ";
    std::string paste;
    while (paste.size() + piece.size() <= bytes) {
        paste += piece;
    }
    paste.append(bytes - paste.size(), 'x');
    return paste;
}

// Feeds `keys` to `editor` as the terminal's reads of 4,096 bytes would; returns the bytes
// written.
std::size_t typeInReads(LineEditor& editor, const std::string& keys) {
    std::size_t written = 0;
    std::size_t taken = 0;
    for (const char byte : keys) {
        benchmark::DoNotOptimize(editor.take(byte));
        if (++taken % 4096 == 0) {
            written += editor.output().size();
            editor.output().clear();
        }
    }
    written += editor.output().size();
    editor.output().clear();
    return written;
}

// `before` typed first, in a read of its own; then the paste and Enter.
void paste(benchmark::State& state, const std::string& before) {
    const std::string pasted = pasteOf(static_cast<std::size_t>(state.range(0)));
    std::size_t written = 0;
    for (auto _ : state) {
        LineEditor editor;
        editor.startAnswer("Enter system name: ", 80);
        typeInReads(editor, before);
        written = typeInReads(editor, pasted + "\r");
        benchmark::DoNotOptimize(editor.answer().data());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["out_per_in"] =
        static_cast<double>(written) / static_cast<double>(pasted.size());
}

void pasteAnswer(benchmark::State& state) {
    paste(state, "");
}

void pasteIntoTheMiddle(benchmark::State& state) {
    paste(state, "x\x1b[H");
}

} // namespace

BENCHMARK(pasteAnswer)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(pasteIntoTheMiddle)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
