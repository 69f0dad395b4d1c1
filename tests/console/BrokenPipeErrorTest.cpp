#include "StandardStreams.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

struct ErrorCase {
    const char* why;
    unsigned long error;
    bool brokenPipe;
};

// Wine gives a write into a pipe whose reader has gone one code, Windows another: the
// end-to-end test of a closed pipe sees wine's alone, so each is held here.
TEST(IsBrokenPipeError, TakesEachCodeOfAGoneReaderAndNoOther) {
    const ErrorCase cases[] = {
        {"Windows' own code for a pipe being closed, its reader gone", ERROR_NO_DATA, true},
        {"the pipe's other end closed", ERROR_BROKEN_PIPE, true},
        {"wine's code for a pipe whose reader has gone", ERROR_PIPE_NOT_CONNECTED, true},
        {"a full disk is told as itself", ERROR_DISK_FULL, false},
        {"a handle that is no file", ERROR_INVALID_HANDLE, false},
        {"no error at all", ERROR_SUCCESS, false},
    };
    for (const ErrorCase& row : cases) {
        EXPECT_EQ(isBrokenPipeError(row.error), row.brokenPipe) << row.why << ": " << row.error;
    }
}

} // namespace
