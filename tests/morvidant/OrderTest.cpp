#include "Order.h"

#include "DialogueModel.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Whether code outside the lists can call `setNext` on a `Node`.
template <typename Node, typename = void> struct OthersCanSetNext : std::false_type {};
template <typename Node>
struct OthersCanSetNext<Node, std::void_t<decltype(std::declval<Node&>().setNext(nullptr))>>
    : std::true_type {};

// A link that anyone may set, to show that the check above sees one.
struct PublicLink {
    void setNext(PublicLink* following);
};
static_assert(OthersCanSetNext<PublicLink>::value, "the check sees a public setNext");
// Only the list that owns a chain links its nodes: the order its systems, a system its
// components.
static_assert(!OthersCanSetNext<System>::value, "only Order sets a system's link");
static_assert(!OthersCanSetNext<Component>::value, "only System sets a component's link");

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
    morvidant::OrderModel model;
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
            ASSERT_EQ(displayed(order), model.listing()) << "step " << step;
        }
    }
    EXPECT_EQ(displayed(order), model.listing());
}

TEST(Order, AddingAComponentToAnEmptyOrderFailsAndChangesNothing) {
    Order order;
    EXPECT_FALSE(order.addComponent("", "Fan"));
    EXPECT_EQ(displayed(order), std::string(texts::orderHeading) + texts::noSystems);
}

} // namespace
