#include "ConsoleInput.h"
#include "ConsoleOutput.h"
#include "Dialogue.h"
#include "Failure.h"

// Morvidant: builds an order of systems and their components through a menu on the console.
int main() {
    ConsoleInput input;
    ConsoleOutput output;
    const DialogueEnd end = runDialogue(input.stream(), output.stream());
    if (end == DialogueEnd::inputFailed) {
        reportFailure("morvidant", "cannot read the answers", input.failureReason());
        return 1;
    }
    if (!output.flush()) {
        reportFailure("morvidant", "cannot write the dialogue", output.failureReason());
        return 1;
    }
    return 0;
}
