#include "Dialogue.h"

#include "LineReader.h"
#include "Order.h"

#include <algorithm>
#include <cstddef>
#include <istream>
#include <iterator>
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

// Takes the order as every action does, though it only reads it.
// cppcheck-suppress constParameter
Ending display(std::istream& /*in*/, std::ostream& out, Order& order) {
    order.display(out);
    return carryOn;
}

Ending quit(std::istream& /*in*/, std::ostream& /*out*/, Order& /*order*/) {
    return DialogueEnd::quit;
}

// What a chosen option asks and does.
using Action = Ending (*)(std::istream& in, std::ostream& out, Order& order);

struct MenuOption {
    char letter;         // chooses it, and so does its lower case; from A to Z
    const char* title;   // its line in the menu, after "A. "
    const char* summary; // what it does, in the usage's words (menuOptionSummary)
    Action action;
};

// The menu as it lists its options. The menu is written from it, answered from it, and the
// usage tells what each option does from it too, so that neither can leave an option out.
constexpr MenuOption menuOptions[] = {
    {'A', "Add a basic system", "adds a system", addSystem},
    {'B', "Add a component to a system", "adds a component to a system", addComponent},
    {'C', "Display all", "lists the order", display},
    {'D', "Quit", "quits", quit},
};

// Whether the options from `index` on are chosen by capitals, whose lower case chosenOption
// finds at the distance between the two alphabets.
constexpr bool lettersAreCapitals(std::size_t index = 0) {
    return index == std::size(menuOptions) ||
           (menuOptions[index].letter >= 'A' && menuOptions[index].letter <= 'Z' &&
            lettersAreCapitals(index + 1));
}
static_assert(lettersAreCapitals(), "an option's lower case is found from its capital");

void writeMenu(std::ostream& out) {
    out << "MORVIDANT" << std::endl;
    for (const MenuOption& option : menuOptions) {
        out << option.letter << ". " << option.title << std::endl;
    }
}

// The option that `answer` chooses, its letter in upper or lower case and nothing more; null
// for any other answer, which brings the menu back.
const MenuOption* chosenOption(const std::string& answer) {
    const auto chosen = [&answer](const MenuOption& option) {
        return answer.size() == 1 &&
               (answer[0] == option.letter || answer[0] == option.letter - 'A' + 'a');
    };
    const MenuOption* found = std::find_if(std::begin(menuOptions), std::end(menuOptions), chosen);
    return found == std::end(menuOptions) ? nullptr : found;
}

// One turn: the option, and what it asks and does. Memory running out while an answer is
// read or the order grows comes out as std::bad_alloc, with the order as it was.
Ending takeTurn(std::istream& in, std::ostream& out, Order& order) {
    writeMenu(out);
    std::string answer;
    if (const Ending ending = ask(in, out, "Option: ", answer)) {
        return ending;
    }
    const MenuOption* option = chosenOption(answer);
    return option == nullptr ? carryOn : option->action(in, out, order);
}

} // namespace

std::size_t menuOptionCount() {
    return std::size(menuOptions);
}

MenuOptionSummary menuOptionSummary(std::size_t index) {
    return {menuOptions[index].letter, menuOptions[index].summary};
}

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
