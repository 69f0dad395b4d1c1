// The walk to the last node against a plain walk along the links, over chains of 1,000 to
// 20,000 legs laid out as appending them lays them out: the figure to watch is the ratio of
// the two at each length.
#include "Leg.h"
#include "LegNode.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The walk that follows every link and guesses nothing.
LegNode* plainLastNode(LegNode* first) {
    LegNode* node = first;
    while (node->next != nullptr) {
        node = node->next;
    }
    return node;
}

// A chain of `legs` nodes, each allocated after the one before as Itinerary::append does,
// with destinations as long as real ones.
class Chain {
public:
    explicit Chain(int legs) {
        for (int i = 0; i < legs; ++i) {
            nodes.push_back(std::make_unique<LegNode>(
                Leg("Destination number " + std::to_string(i) + " of the trip", i)));
            if (i > 0) {
                nodes[i - 1]->next = nodes[i].get();
            }
        }
    }
    LegNode* first() const { return nodes.front().get(); }
    LegNode* last() const { return nodes.back().get(); }

private:
    std::vector<std::unique_ptr<LegNode>> nodes;
};

template <LegNode* (*walk)(LegNode*)> void walkChain(benchmark::State& state) {
    const Chain chain(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LegNode* last = walk(chain.first());
        benchmark::DoNotOptimize(last);
    }
    if (walk(chain.first()) != chain.last()) {
        state.SkipWithError("the walk did not end at the last node");
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(walkChain<lastNode>)->Name("lastNode")->Arg(1000)->Arg(10000)->Arg(20000);
BENCHMARK(walkChain<plainLastNode>)->Name("plainWalk")->Arg(1000)->Arg(10000)->Arg(20000);
