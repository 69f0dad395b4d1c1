// Costs of the trip report's work, over lists of 10 to 10,000 legs: appending (each append
// walks the whole list, so building n legs grows as n*n), printing, and reading a trip.
#include "CostLine.h"
#include "Itinerary.h"
#include "TripRecords.h"

#include <benchmark/benchmark.h>

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// Takes whatever is written and keeps none of it.
class DiscardingBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// A destination longer than a string's inline buffer, as most real ones are.
std::string destination(int i) {
    return "Destination number " + std::to_string(i) + " of the trip";
}

std::string trip(int legs) {
    std::string text;
    for (int i = 0; i < legs; ++i) {
        text += destination(i) + "\n" + std::to_string(i % 997) + ".25\n";
    }
    return text;
}

void appendLegs(benchmark::State& state) {
    const int legs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Itinerary list;
        for (int i = 0; i < legs; ++i) {
            list.append(Leg(destination(i), i));
        }
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(legs);
}

void printLegs(benchmark::State& state) {
    const int legs = static_cast<int>(state.range(0));
    Itinerary list;
    for (int i = 0; i < legs; ++i) {
        list.append(Leg(destination(i), i + 0.25));
    }
    DiscardingBuffer discard;
    std::ostream out(&discard);
    for (auto _ : state) {
        list.print(out);
    }
    state.SetComplexityN(legs);
}

void readTrip(benchmark::State& state) {
    const int legs = static_cast<int>(state.range(0));
    const std::string text = trip(legs);
    for (auto _ : state) {
        std::istringstream in(text);
        Itinerary list;
        readLegs(in, list);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(legs);
}

} // namespace

BENCHMARK(appendLegs)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oNSquared);
BENCHMARK(printLegs)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);
BENCHMARK(readTrip)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oNSquared);
