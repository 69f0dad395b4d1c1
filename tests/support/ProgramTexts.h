#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The programs' texts as the C++ tests and fuzz targets quote them, and the models from which
// they build whole expected outputs. The programs keep their own literals; the tests hold
// them to these. tests/texts.py holds the same for the Python drivers: a change of what a
// program writes is made in both.

namespace kestrane {

inline constexpr char destinationLabel[] = "Destination: ";
inline constexpr char costLabel[] = ", Cost: $";
inline constexpr char totalLabel[] = "Total Cost: $";

// The report's line for a leg, its cost written as the report writes it ("250.5", "1e+06").
inline std::string legLine(const std::string& destination, const std::string& writtenCost) {
    return destinationLabel + destination + costLabel + writtenCost + "\n";
}

// The report's last line.
inline std::string totalLine(const std::string& writtenTotal) {
    return totalLabel + writtenTotal + "\n";
}

} // namespace kestrane

namespace morvidant {

inline constexpr char menu[] = "MORVIDANT\n"
                               "A. Add a basic system\n"
                               "B. Add a component to a system\n"
                               "C. Display all\n"
                               "D. Quit\n";
inline constexpr char optionPrompt[] = "Option: ";
inline constexpr char systemNamePrompt[] = "Enter system name: ";
inline constexpr char systemOfComponentPrompt[] = "Enter system name where to add component: ";
inline constexpr char componentNamePrompt[] = "Enter component name to add to the system: ";
inline constexpr char systemAdded[] = "Ok, system added.\n";
inline constexpr char componentAdded[] = "Ok, component added to system.\n";
inline constexpr char noSuchSystem[] = "The system does not exist.\n";
inline constexpr char orderHeading[] = "ORDER CONTENT: \n";
inline constexpr char noSystems[] = "There are no ordered systems.\n";
inline constexpr char noComponents[] = "\tThere are no components.\n";

// The order kept in standard containers: what the hand-built lists must agree with.
class OrderModel {
public:
    void addSystem(const std::string& name) { systems.push_back({name, {}}); }

    // Adds the component to the first system of exactly that name; false, and nothing
    // changes, when there is none.
    bool addComponent(const std::string& systemName, const std::string& componentName) {
        for (auto& system : systems) {
            if (system.first == systemName) {
                system.second.push_back(componentName);
                return true;
            }
        }
        return false;
    }

    // What option C writes.
    std::string listing() const {
        std::string text = orderHeading;
        if (systems.empty()) {
            text += noSystems;
        }
        for (const auto& system : systems) {
            text += system.first + "\n";
            if (system.second.empty()) {
                text += noComponents;
            }
            for (const auto& component : system.second) {
                text += "\t" + component + "\n";
            }
        }
        return text;
    }

private:
    // Each system's name and its components' names, in the order they were added.
    std::vector<std::pair<std::string, std::vector<std::string>>> systems;
};

// The lines that the dialogue reads from the bytes `typed`: LF ends a line, and a CR just
// before it belongs to the line end; a last stretch without LF is a line too.
inline std::vector<std::string> typedLines(const std::string& typed) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < typed.size()) {
        const std::size_t end = typed.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(typed.substr(start));
            break;
        }
        std::string line = typed.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The whole dialogue for the answers `lines`, when nothing fails: it ends at D, or at the
// end of the input after the last of them.
inline std::string dialogue(const std::vector<std::string>& lines) {
    OrderModel order;
    std::size_t next = 0;
    std::string out;
    // Writes `prompt` and takes the next answer; false, the console's line ended, when
    // there is none.
    auto ask = [&](const char* prompt, std::string& answer) {
        out += prompt;
        if (next == lines.size()) {
            out += "\n";
            return false;
        }
        answer = lines[next++];
        return true;
    };
    while (true) {
        std::string option;
        out += menu;
        if (!ask(optionPrompt, option)) {
            return out;
        }
        if (option == "A" || option == "a") {
            std::string name;
            if (!ask(systemNamePrompt, name)) {
                return out;
            }
            order.addSystem(name);
            out += systemAdded;
        } else if (option == "B" || option == "b") {
            std::string systemName;
            std::string componentName;
            if (!ask(systemOfComponentPrompt, systemName) ||
                !ask(componentNamePrompt, componentName)) {
                return out;
            }
            out += order.addComponent(systemName, componentName) ? componentAdded : noSuchSystem;
        } else if (option == "C" || option == "c") {
            out += order.listing();
        } else if (option == "D" || option == "d") {
            return out;
        }
    }
}

} // namespace morvidant
