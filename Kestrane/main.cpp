#include "ConsoleOutput.h"
#include "Failure.h"
#include "Pause.h"
#include "TripReport.h"

// Kestrane: reads the trip in "input.txt", writes its cost report and holds the console.
int main() {
    ConsoleOutput console;
    const TripOutcome outcome = reportTrip(console.stream());
    // Nobody is at a console that cannot be written, so it is held only while it can be.
    if (console.flush() && holdsConsole(outcome)) {
        pauseConsole(console.stream());
    }
    if (!console.flush()) {
        reportFailure("kestrane", "cannot write the report", console.failureReason());
        return 1;
    }
    return exitStatus(outcome);
}
