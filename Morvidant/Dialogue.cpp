#include "Dialogue.h"

#include "LineReader.h"
#include "Order.h"

#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace {

// How a question, or a whole turn of the menu, ends: with no value the dialogue carries on,
// and the menu comes next; with one, the dialogue ends so. Memory that runs out comes out as
// std::bad_alloc, nothing added, and the dialogue says so and carries on.
using Ending = std::optional<DialogueEnd>;
constexpr Ending carryOn = std::nullopt;

void writeMenu(std::ostream& out) {
    out << "MORVIDANT" << std::endl;
    out << "A. Add a basic system" << std::endl;
    out << "B. Add a component to a system" << std::endl;
    out << "C. Display all" << std::endl;
    out << "D. Quit" << std::endl;
}

// Writes `prompt`, shows it, and reads the answer. When no answer comes, it ends the
// console's line. When the answer needs memory that runs out, the rest of its line is
// skipped before std::bad_alloc comes out.
Ending ask(std::istream& in, std::ostream& out, const char* prompt, std::string& answer) {
    out << prompt << std::flush;
    if (!out) {
        return DialogueEnd::outputFailed;
    }
    LineRead read = LineRead::line;
    try {
        read = readLine(in, answer);
    } catch (const std::bad_alloc&) {
        discardLine(in, answer);
        throw;
    }
    switch (read) {
    case LineRead::line:
        return carryOn;
    case LineRead::end:
        out << std::endl;
        return DialogueEnd::endOfInput;
    case LineRead::error:
        break;
    }
    out << std::endl;
    return DialogueEnd::inputFailed;
}

Ending addSystem(std::istream& in, std::ostream& out, Order& order) {
    std::string name;
    if (const Ending ending = ask(in, out, "Enter system name: ", name)) {
        return ending;
    }
    order.addSystem(std::move(name));
    out << "Ok, system added." << std::endl;
    return carryOn;
}

Ending addComponent(std::istream& in, std::ostream& out, Order& order) {
    std::string systemName;
    std::string componentName;
    bool systemNameLost = false;
    try {
        if (const Ending ending =
                ask(in, out, "Enter system name where to add component: ", systemName)) {
            return ending;
        }
    } catch (const std::bad_alloc&) {
        // The second question is asked even when the first answer was lost, so that the
        // answers after it are taken for what they were typed for.
        systemNameLost = true;
    }
    if (const Ending ending =
            ask(in, out, "Enter component name to add to the system: ", componentName)) {
        return ending;
    }
    if (systemNameLost) {
        // Told now that both answers are read: nothing is added.
        throw std::bad_alloc();
    }
    if (order.addComponent(std::move(systemName), std::move(componentName))) {
        out << "Ok, component added to system." << std::endl;
    } else {
        out << "The system does not exist." << std::endl;
    }
    return carryOn;
}

// One turn: the option, and what it asks and does. Memory running out while an answer is
// read or the order grows comes out as std::bad_alloc, with the order as it was.
Ending takeTurn(std::istream& in, std::ostream& out, Order& order) {
    writeMenu(out);
    std::string option;
    if (const Ending ending = ask(in, out, "Option: ", option)) {
        return ending;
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
        return DialogueEnd::quit;
    }
    return carryOn;
}

} // namespace

DialogueEnd runDialogue(std::istream& in, std::ostream& out) {
    Order order;
    while (true) {
        try {
            if (const Ending ending = takeTurn(in, out, order)) {
                return *ending;
            }
        } catch (const std::bad_alloc&) {
            out << "Not enough memory: nothing was added." << std::endl;
        }
    }
}
