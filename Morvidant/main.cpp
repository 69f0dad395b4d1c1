#include "CommandLine.h"
#include "Dialogue.h"
#include "Failure.h"
#include "StandardInput.h"
#include "StandardOutput.h"
#include "Usage.h"

namespace {

// The status to end with once everything is written: `status`, unless the output failed.
int finish(StandardOutput& output, int status) {
    if (!output.flush()) {
        reportFailure("morvidant", "cannot write the dialogue", output.failureReason());
        return 1;
    }
    return status;
}

} // namespace

// Morvidant: builds an order of systems and their components through a menu on the console.
int main(int argc, char* argv[]) {
    StandardInput input;
    StandardOutput output;
    if (answerCommandLine(argc, argv, morvidantCommandLine, output.stream())) {
        return finish(output, 0);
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
