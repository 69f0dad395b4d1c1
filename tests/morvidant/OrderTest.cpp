#include "Order.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The same order kept in standard containers: what the lists must agree with.
struct ModelOrder {
    std::vector<std::pair<std::string, std::vector<std::string>>> systems;

    void addSystem(const std::string& name) { systems.push_back({name, {}}); }

    bool addComponent(const std::string& systemName, const std::string& componentName) {
        for (auto& system : systems) {
            if (system.first == systemName) {
                system.second.push_back(componentName);
                return true;
            }
        }
        return false;
    }

    std::string display() const {
        std::string text = "ORDER CONTENT: \n";
        if (systems.empty()) {
            return text + "There are no ordered systems.\n";
        }
        for (const auto& system : systems) {
            text += system.first + "\n";
            if (system.second.empty()) {
                text += "\tThere are no components.\n";
            }
            for (const auto& component : system.second) {
                text += "\t" + component + "\n";
            }
        }
        return text;
    }
};

std::string displayed(const Order& order) {
    std::ostringstream out;
    order.display(out);
    return out.str();
}

TEST(Order, AgreesWithAModelOverRandomOperations) {
    // Few distinct names, so that duplicates, misses and empty names all come up often.
    const std::vector<std::string> names = {"Rack", "rack", "Rack ", "", "Desk"};
    std::mt19937 random(20261222);
    std::uniform_int_distribution<std::size_t> pickName(0, names.size() - 1);
    std::uniform_int_distribution<int> pickOperation(0, 2);

    Order order;
    ModelOrder model;
    for (int step = 0; step < 2000; ++step) {
        const std::string& first = names[pickName(random)];
        const std::string& second = names[pickName(random)];
        switch (pickOperation(random)) {
        case 0:
            order.addSystem(first);
            model.addSystem(first);
            break;
        case 1:
            ASSERT_EQ(order.addComponent(first, second), model.addComponent(first, second))
                << "step " << step;
            break;
        default:
            ASSERT_EQ(displayed(order), model.display()) << "step " << step;
        }
    }
    EXPECT_EQ(displayed(order), model.display());
}

TEST(Order, AddingAComponentToAnEmptyOrderFailsAndChangesNothing) {
    Order order;
    EXPECT_FALSE(order.addComponent("", "Fan"));
    EXPECT_EQ(displayed(order), "ORDER CONTENT: \nThere are no ordered systems.\n");
}

} // namespace
