#pragma once

#include "ProgramTexts.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Morvidant's dialogue as the C++ tests and fuzz targets model it, over the texts of
// tests/lib/texts.py (ProgramTexts.h is generated from it). texts.py holds the same model for the
// Python drivers, with what the fault sweep and the terminal tests need besides; the test
// morvidant.dialogue-models runs both on every case's input and fails where they differ, so
// that a change of the dialogue made in one of them alone fails.

namespace morvidant {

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
        std::string text = texts::orderHeading;
        if (systems.empty()) {
            text += texts::noSystems;
        }
        for (const auto& system : systems) {
            text += system.first + "\n";
            if (system.second.empty()) {
                text += texts::noComponents;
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
        out += texts::menu;
        if (!ask(texts::optionPrompt, option)) {
            return out;
        }
        if (option == "A" || option == "a") {
            std::string name;
            if (!ask(texts::systemNamePrompt, name)) {
                return out;
            }
            order.addSystem(name);
            out += texts::systemAdded;
        } else if (option == "B" || option == "b") {
            std::string systemName;
            std::string componentName;
            if (!ask(texts::systemOfComponentPrompt, systemName) ||
                !ask(texts::componentNamePrompt, componentName)) {
                return out;
            }
            out += order.addComponent(systemName, componentName) ? texts::componentAdded
                                                                 : texts::noSuchSystem;
        } else if (option == "C" || option == "c") {
            out += order.listing();
        } else if (option == "D" || option == "d") {
            return out;
        }
    }
}

} // namespace morvidant
