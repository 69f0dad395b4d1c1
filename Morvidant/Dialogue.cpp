#include "Dialogue.h"

#include "Console.h"
#include "Order.h"

#include <istream>
#include <ostream>
#include <string>
#include <utility>

namespace {

void writeMenu(std::ostream& out) {
    out << "MORVIDANT" << std::endl;
    out << "A. Add a basic system" << std::endl;
    out << "B. Add a component to a system" << std::endl;
    out << "C. Display all" << std::endl;
    out << "D. Quit" << std::endl;
}

// Writes `prompt`, shows it, and reads the answer. At the end of the input it ends the
// console's line and returns false.
bool ask(std::istream& in, std::ostream& out, const char* prompt, std::string& answer) {
    out << prompt << std::flush;
    if (readLine(in, answer)) {
        return true;
    }
    out << std::endl;
    return false;
}

} // namespace

void runDialogue(std::istream& in, std::ostream& out) {
    Order order;
    while (true) {
        writeMenu(out);
        std::string option;
        if (!ask(in, out, "Option: ", option)) {
            return;
        }
        if (option == "A" || option == "a") {
            std::string name;
            if (!ask(in, out, "Enter system name: ", name)) {
                return;
            }
            order.addSystem(std::move(name));
            out << "Ok, system added." << std::endl;
        } else if (option == "B" || option == "b") {
            std::string systemName;
            std::string componentName;
            if (!ask(in, out, "Enter system name where to add component: ", systemName) ||
                !ask(in, out, "Enter component name to add to the system: ", componentName)) {
                return;
            }
            if (order.addComponent(std::move(systemName), std::move(componentName))) {
                out << "Ok, component added to system." << std::endl;
            } else {
                out << "The system does not exist." << std::endl;
            }
        } else if (option == "C" || option == "c") {
            order.display(out);
        } else if (option == "D" || option == "d") {
            return;
        }
    }
}
