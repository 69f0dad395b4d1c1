#include "CommandLine.h"
#include "Dialogue.h"
#include "Failure.h"
#include "StandardInput.h"
#include "StandardOutput.h"
#include "Usage.h"

namespace {

// The status to end with once everything is written: `status`, unless the output failed,
// which is told as `failure`.
int finish(StandardOutput& output, int status, const char* failure = "cannot write the dialogue") {
    if (!output.flush()) {
        reportFailure("morvidant", failure, output.failureReason());
        return 1;
    }
    return status;
}

} // namespace

// Morvidant: builds an order of systems and their components through a menu on the console.
int main(int argc, char* argv[]) {
    StandardInput input;
    StandardOutput output;
    const CommandLineAnswer answer =
        answerCommandLine(argc, argv, morvidantCommandLine, output.stream());
    if (answer != CommandLineAnswer::none) {
        return finish(output, 0, answerWriteFailure(answer));
    }
    switch (runDialogue(input.stream(), output.stream())) {
    case DialogueEnd::quit:
    case DialogueEnd::endOfInput:
    case DialogueEnd::outputFailed: // reported by finish
        break;
    case DialogueEnd::inputFailed:
        reportFailure("morvidant", "cannot read the answers", input.failureReason());
        return 1;
    }
    return finish(output, 0);
}
