// Costs of the order builder's work over orders of 10 to 10,000 systems: adding a system
// walks the order, adding a component searches it by name, displaying writes it all.
#include "Order.h"

#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <string>

namespace {

class DiscardingBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

std::string systemName(int i) {
    return "Workstation number " + std::to_string(i);
}

void addSystems(benchmark::State& state) {
    const int systems = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Order order;
        for (int i = 0; i < systems; ++i) {
            order.addSystem(systemName(i));
        }
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(systems);
}

// One component for each system, each found by its name: every search runs to its system.
void addComponents(benchmark::State& state) {
    const int systems = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Order order;
        for (int i = 0; i < systems; ++i) {
            order.addSystem(systemName(i));
        }
        state.ResumeTiming();
        for (int i = 0; i < systems; ++i) {
            benchmark::DoNotOptimize(order.addComponent(systemName(i), "Keyboard"));
        }
    }
    state.SetComplexityN(systems);
}

void displayOrder(benchmark::State& state) {
    const int systems = static_cast<int>(state.range(0));
    Order order;
    for (int i = 0; i < systems; ++i) {
        order.addSystem(systemName(i));
        order.addComponent(systemName(i), "Keyboard");
        order.addComponent(systemName(i), "Screen");
    }
    DiscardingBuffer discard;
    std::ostream out(&discard);
    for (auto _ : state) {
        order.display(out);
    }
    state.SetComplexityN(systems);
}

} // namespace

BENCHMARK(addSystems)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oNSquared);
BENCHMARK(addComponents)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oNSquared);
BENCHMARK(displayOrder)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);
