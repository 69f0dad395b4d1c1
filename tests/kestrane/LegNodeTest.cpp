#include "LegNode.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace {

// Chains laid out by hand in memory, each node where the test says, so that the walk meets
// the layouts that an allocator makes only by chance.
#if defined(MAP_FIXED_NOREPLACE)

constexpr std::uintptr_t tebibyte = std::uintptr_t{1} << 40;
constexpr std::size_t page = 4096;

// Nodes built at chosen addresses, one mapped page each, linked in the order given. Frees
// them and their pages when destroyed.
class FixedChain {
public:
    explicit FixedChain(const std::vector<std::uintptr_t>& addresses) {
        for (const std::uintptr_t address : addresses) {
            void* const wanted = reinterpret_cast<void*>(address); // NOLINT
            void* const mapped = mmap(wanted, page, PROT_READ | PROT_WRITE,
                                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
            if (mapped == MAP_FAILED) {
                return;
            }
            if (mapped != wanted) { // a kernel that does not know the flag puts it elsewhere
                munmap(mapped, page);
                return;
            }
            // The node lives in the page mapped for it, not on the heap.
            auto* node = ::new (mapped) LegNode(Leg("at " + std::to_string(address), 1));
            if (!nodes.empty()) {
                nodes.back()->next = node;
            }
            nodes.push_back(node);
        }
        laidOut = true;
    }
    FixedChain(const FixedChain&) = delete;
    FixedChain& operator=(const FixedChain&) = delete;
    ~FixedChain() {
        for (LegNode* node : nodes) {
            node->~LegNode();
            munmap(node, page);
        }
    }

    // False when some address could not be had: the layout cannot be tested here.
    bool laidOut = false;
    std::vector<LegNode*> nodes;
};

TEST(LastNode, ReachesTheLastNodeWhereverTheNodesLie) {
    const struct {
        const char* why;
        std::vector<std::uintptr_t> addresses;
    } layouts[] = {
        {"a single node", {32 * tebibyte}},
        {"rising at equal distances",
         {32 * tebibyte, 32 * tebibyte + page, 32 * tebibyte + 2 * page}},
        {"the distance changes, then holds",
         {32 * tebibyte, 32 * tebibyte + 2 * page, 32 * tebibyte + 3 * page, 48 * tebibyte,
          64 * tebibyte - 16 * page}},
        // The distance from the last node would step to address 0: the null link must be
        // taken for the end before that step is tried.
        {"the node before the last at twice its address", {64 * tebibyte, 32 * tebibyte}},
        {"falling at equal distances towards 0", {60 * tebibyte, 40 * tebibyte, 20 * tebibyte}},
    };
    // (The addresses lie clear of where the sanitizers' runtime keeps its own memory.)
    std::size_t laidOut = 0;
    for (const auto& layout : layouts) {
        FixedChain chain(layout.addresses);
        if (!chain.laidOut) {
            std::cout << "cannot map the addresses of \"" << layout.why << "\" here\n";
            continue;
        }
        ++laidOut;
        EXPECT_EQ(lastNode(chain.nodes.front()), chain.nodes.back()) << layout.why;
    }
    if (laidOut == 0) {
        GTEST_SKIP() << "no layout could be mapped here";
    }
}

#else

TEST(LastNode, ReachesTheLastNodeWhereverTheNodesLie) {
    GTEST_SKIP() << "no way to map memory at a chosen address here";
}

#endif

} // namespace
