#include "StandardInput.h"

#include "StandardStreams.h"

#include <exception>
#include <iterator>

namespace {

// What a failed read throws, for the stream to catch; carries nothing, so needs no memory.
struct ReadFailure : std::exception {};

} // namespace

StandardInput::StandardInput()
    : text(*this), in(standardInputIsConsole() ? static_cast<std::streambuf*>(this) : &text) {}

StandardInput::int_type StandardInput::underflow() {
    const long got = readStandardInput(std::begin(buffer), sizeof buffer, reason);
    if (got < 0) {
        throw ReadFailure();
    }
    if (got == 0) {
        return traits_type::eof();
    }
    setg(std::begin(buffer), std::begin(buffer), std::begin(buffer) + got);
    return traits_type::to_int_type(buffer[0]);
}
