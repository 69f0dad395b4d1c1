#include "CommandLine.h"
#include "Failure.h"
#include "Pause.h"
#include "StandardOutput.h"
#include "TripRun.h"
#include "Usage.h"

namespace {

// The status to end with once everything is written: `status`, unless the output failed,
// which is told as `failure`.
int finish(StandardOutput& output, int status, const char* failure = "cannot write the report") {
    if (!output.flush()) {
        reportFailure("kestrane", failure, output.failureReason());
        return 1;
    }
    return status;
}

} // namespace

// Kestrane: reads the trip in "input.txt", writes its cost report and holds the console.
int main(int argc, char* argv[]) {
    StandardOutput output;
    const CommandLineAnswer answer =
        answerCommandLine(argc, argv, kestraneCommandLine, output.stream());
    if (answer != CommandLineAnswer::none) {
        return finish(output, 0, answerWriteFailure(answer));
    }
    const TripOutcome outcome = reportTrip(output.stream());
    // Nobody is at a console that cannot be written, so it is held only while it can be.
    if (output.flush() && pausesAfter(outcome)) {
        pauseConsole(output.stream());
    }
    return finish(output, exitStatus(outcome));
}
