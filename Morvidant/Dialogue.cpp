#include "Dialogue.h"

#include "LineReader.h"
#include "Order.h"

#include <istream>
#include <new>
#include <ostream>
#include <string>
#include <utility>

namespace {

// What became of one question, or of a whole turn of the menu.
enum class Step {
    carryOn,      // answered (or acted on); the menu comes next
    noMemory,     // the answer, or what it adds, needed memory that ran out
    quit,         // option D
    endOfInput,   // no answer came
    inputFailed,  // reading the answer failed
    outputFailed, // the prompt could not be shown
};

// Whether `step` ends the dialogue, and if so, with `end` set to how.
bool endsDialogue(Step step, DialogueEnd& end) {
    switch (step) {
    case Step::carryOn:
    case Step::noMemory:
        break;
    case Step::quit:
        end = DialogueEnd::quit;
        return true;
    case Step::endOfInput:
        end = DialogueEnd::endOfInput;
        return true;
    case Step::inputFailed:
        end = DialogueEnd::inputFailed;
        return true;
    case Step::outputFailed:
        end = DialogueEnd::outputFailed;
        return true;
    }
    return false;
}

bool endsDialogue(Step step) {
    DialogueEnd end = DialogueEnd::quit;
    return endsDialogue(step, end);
}

void writeMenu(std::ostream& out) {
    out << "MORVIDANT" << std::endl;
    out << "A. Add a basic system" << std::endl;
    out << "B. Add a component to a system" << std::endl;
    out << "C. Display all" << std::endl;
    out << "D. Quit" << std::endl;
}

// Writes `prompt`, shows it, and reads the answer. When no answer comes, it ends the
// console's line.
Step ask(std::istream& in, std::ostream& out, const char* prompt, std::string& answer) {
    out << prompt << std::flush;
    if (!out) {
        return Step::outputFailed;
    }
    LineRead read = LineRead::line;
    try {
        read = readLine(in, answer);
    } catch (const std::bad_alloc&) {
        discardLine(in, answer);
        return Step::noMemory;
    }
    switch (read) {
    case LineRead::line:
        return Step::carryOn;
    case LineRead::end:
        out << std::endl;
        return Step::endOfInput;
    case LineRead::error:
        break;
    }
    out << std::endl;
    return Step::inputFailed;
}

Step addSystem(std::istream& in, std::ostream& out, Order& order) {
    std::string name;
    const Step answered = ask(in, out, "Enter system name: ", name);
    if (answered != Step::carryOn) {
        return answered;
    }
    order.addSystem(std::move(name));
    out << "Ok, system added." << std::endl;
    return Step::carryOn;
}

Step addComponent(std::istream& in, std::ostream& out, Order& order) {
    std::string systemName;
    std::string componentName;
    const Step first = ask(in, out, "Enter system name where to add component: ", systemName);
    if (endsDialogue(first)) {
        return first;
    }
    // The second question is asked even when the first answer was lost, so that the answers
    // after it are taken for what they were typed for.
    const Step second = ask(in, out, "Enter component name to add to the system: ", componentName);
    if (second != Step::carryOn) {
        return second;
    }
    if (first != Step::carryOn) {
        return first;
    }
    if (order.addComponent(std::move(systemName), std::move(componentName))) {
        out << "Ok, component added to system." << std::endl;
    } else {
        out << "The system does not exist." << std::endl;
    }
    return Step::carryOn;
}

// One turn: the option, and what it asks and does. Memory running out while the order
// grows comes out as std::bad_alloc, with the order as it was.
Step takeTurn(std::istream& in, std::ostream& out, Order& order) {
    writeMenu(out);
    std::string option;
    const Step answered = ask(in, out, "Option: ", option);
    if (answered != Step::carryOn) {
        return answered;
    }
    if (option == "A" || option == "a") {
        return addSystem(in, out, order);
    }
    if (option == "B" || option == "b") {
        return addComponent(in, out, order);
    }
    if (option == "C" || option == "c") {
        order.display(out);
    } else if (option == "D" || option == "d") {
        return Step::quit;
    }
    return Step::carryOn;
}

} // namespace

DialogueEnd runDialogue(std::istream& in, std::ostream& out) {
    Order order;
    while (true) {
        Step step = Step::carryOn;
        try {
            step = takeTurn(in, out, order);
        } catch (const std::bad_alloc&) {
            step = Step::noMemory;
        }
        DialogueEnd end = DialogueEnd::quit;
        if (endsDialogue(step, end)) {
            return end;
        }
        if (step == Step::noMemory) {
            out << "Not enough memory: nothing was added." << std::endl;
        }
    }
}
