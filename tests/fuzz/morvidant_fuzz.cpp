// Arbitrary bytes as what is typed, through the whole dialogue. Beyond surviving them, the
// dialogue must end at the end of the input (or at D), and write exactly what a model of
// the order in standard containers says, every listing of C included.
#include "Dialogue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const char menu[] = "MORVIDANT\nA. Add a basic system\nB. Add a component to a system\n"
                    "C. Display all\nD. Quit\n";

// The typed lines: LF ends a line and takes a CR before it along; a last stretch without LF
// is a line too.
std::vector<std::string> typedLines(const std::string& typed) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < typed.size()) {
        std::size_t end = typed.find('\n', start);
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

// The dialogue as it should go, over a vector of systems and their components.
std::string expectedDialogue(const std::vector<std::string>& lines) {
    std::vector<std::pair<std::string, std::vector<std::string>>> order;
    std::size_t next = 0;
    std::string out;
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
        if (!ask("Option: ", option)) {
            return out;
        }
        if (option == "A" || option == "a") {
            std::string name;
            if (!ask("Enter system name: ", name)) {
                return out;
            }
            order.push_back({name, {}});
            out += "Ok, system added.\n";
        } else if (option == "B" || option == "b") {
            std::string systemName;
            std::string componentName;
            if (!ask("Enter system name where to add component: ", systemName) ||
                !ask("Enter component name to add to the system: ", componentName)) {
                return out;
            }
            bool found = false;
            for (auto& system : order) {
                if (system.first == systemName) {
                    system.second.push_back(componentName);
                    found = true;
                    break;
                }
            }
            out += found ? "Ok, component added to system.\n" : "The system does not exist.\n";
        } else if (option == "C" || option == "c") {
            out += "ORDER CONTENT: \n";
            if (order.empty()) {
                out += "There are no ordered systems.\n";
            }
            for (const auto& system : order) {
                out += system.first + "\n";
                if (system.second.empty()) {
                    out += "\tThere are no components.\n";
                }
                for (const auto& component : system.second) {
                    out += "\t" + component + "\n";
                }
            }
        } else if (option == "D" || option == "d") {
            return out;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string typed(reinterpret_cast<const char*>(data), size);
    std::istringstream in(typed, std::ios::in | std::ios::binary);
    std::ostringstream out;
    runDialogue(in, out);
    if (out.str() != expectedDialogue(typedLines(typed))) {
        std::abort();
    }
    return 0;
}
