/*
 * Gathers bytes in a fixed buffer and passes them on when it fills, at a flush and at destruction;
 * once `reason` is set, later bytes are dropped unwritten.
 */
#include "StandardOutput.h"

#include "StandardStreams.h"

#include <cstddef>
#include <iterator>

StandardOutput::StandardOutput() : out(this) {
    setp(std::begin(buffer), std::end(buffer));
}

StandardOutput::~StandardOutput() {
    writeBuffered();
    finishStandardOutput();
}

bool StandardOutput::flush() {
    out.flush();
    return reason == nullptr;
}

void StandardOutput::writeBuffered() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    if (size > 0 && reason == nullptr) {
        writeStandardOutput(pbase(), size, reason);
    }
    setp(std::begin(buffer), std::end(buffer));
}

StandardOutput::int_type StandardOutput::overflow(int_type byte) {
    writeBuffered();
    if (reason != nullptr) {
        return traits_type::eof();
    }
    // The buffer has just been emptied, so the byte that found it full fits at its start; eof
    // brings no byte to store.
    if (!traits_type::eq_int_type(byte, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(byte);
        pbump(1);
    }
    return traits_type::not_eof(byte);
}

int StandardOutput::sync() {
    writeBuffered();
    return reason == nullptr ? 0 : -1;
}
