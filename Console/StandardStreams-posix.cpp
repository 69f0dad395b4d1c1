#include "StandardStreams.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

bool writeStandardOutput(const char* bytes, std::size_t size, const char*& reason) {
    while (size > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, size);
        if (written >= 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Left non-blocking by another program (at a terminal, input and output share that
            // setting): wait until the reader takes more, a slow terminal or a late pipe.
            pollfd output = {STDOUT_FILENO, POLLOUT, 0};
            poll(&output, 1, -1);
        } else if (errno != EINTR) {
            reason = std::strerror(errno);
            return false;
        }
    }
    return true;
}

void showStandardOutputAs(TextEncoding /*encoding*/) {}

void finishStandardOutput() {}

long readStandardInput(char* buffer, std::size_t size, const char*& reason) {
    while (true) {
        const ssize_t got = read(STDIN_FILENO, buffer, size);
        if (got >= 0) {
            return static_cast<long>(got);
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Another program left the input non-blocking: wait for the answer all the same.
            pollfd input = {STDIN_FILENO, POLLIN, 0};
            poll(&input, 1, -1);
        } else if (errno != EINTR) {
            reason = std::strerror(errno);
            return -1;
        }
    }
}

bool standardInputIsConsole() {
    return isatty(STDIN_FILENO) != 0;
}

bool standardOutputIsConsole() {
    return isatty(STDOUT_FILENO) != 0;
}
