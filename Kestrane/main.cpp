#include "CommandLine.h"
#include "ConsoleOutput.h"
#include "Failure.h"
#include "Pause.h"
#include "TripReport.h"

namespace {

// The status to end with once everything is written: `status`, unless the output failed.
int finish(ConsoleOutput& console, int status) {
    if (!console.flush()) {
        reportFailure("kestrane", "cannot write the report", console.failureReason());
        return 1;
    }
    return status;
}

} // namespace

// Kestrane: reads the trip in "input.txt", writes its cost report and holds the console.
int main(int argc, char* argv[]) {
    ConsoleOutput console;
    if (answerCommandLine(argc, argv, console.stream())) {
        return finish(console, 0);
    }
    const TripOutcome outcome = reportTrip(console.stream());
    // Nobody is at a console that cannot be written, so it is held only while it can be.
    if (console.flush() && holdsConsole(outcome)) {
        pauseConsole(console.stream());
    }
    return finish(console, exitStatus(outcome));
}
