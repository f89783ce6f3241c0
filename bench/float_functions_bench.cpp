// The process's float maths functions (platform/core/float_functions.cpp) beside the full series
// they agree with bit for bit (seaside::float_reference) and a plain loop over the same inputs.
// Each iteration is one call over 4,096 inputs of a game's sizes (angles within ±10 radians, the
// half angles of small turns); the time per call is the counter `ns_per_call`.
#include "bench_ratio.h"

#include "platform/core/detail/float_reference.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kInputs = 4096;

const std::vector<float>& inputs() {
    static const std::vector<float> values = [] {
        std::mt19937 random(19);
        std::uniform_real_distribution<float> angle(-10.0f, 10.0f), small(-0.05f, 0.05f);
        std::vector<float> v(kInputs);
        for (int i = 0; i < kInputs; ++i) v[static_cast<size_t>(i)] = i % 4 == 3 ? small(random) : angle(random);
        return v;
    }();
    return values;
}

template <class Call> void run(benchmark::State& state, Call call) {
    const std::vector<float>& xs = inputs();
    for (auto _ : state) {
        float sum = 0;
        for (float x : xs) sum += call(x);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kInputs,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

float plainSincos(float x) {
    float s, c;
    sincosf(x, &s, &c);
    return s + c;
}

float seriesSincos(float x) {
    float s, c;
    seaside::float_reference::sincosf(x, &s, &c);
    return s + c;
}

// The loop without a call: a multiply and an add per input.
void BM_PlainLoop(benchmark::State& state) {
    run(state, [](float x) {
        benchmark::DoNotOptimize(x);
        return x * 0.5f;
    });
}
BENCHMARK(BM_PlainLoop);

void BM_Sinf(benchmark::State& state) { run(state, [](float x) { return sinf(x); }); }
void BM_SinfSeries(benchmark::State& state) { run(state, seaside::float_reference::sinf); }
void BM_Cosf(benchmark::State& state) { run(state, [](float x) { return cosf(x); }); }
void BM_CosfSeries(benchmark::State& state) { run(state, seaside::float_reference::cosf); }
void BM_Sincosf(benchmark::State& state) { run(state, plainSincos); }
void BM_SincosfSeries(benchmark::State& state) { run(state, seriesSincos); }
void BM_Tanf(benchmark::State& state) { run(state, [](float x) { return tanf(x); }); }
void BM_TanfSeries(benchmark::State& state) { run(state, seaside::float_reference::tanf); }
BENCHMARK(BM_Sinf);
BENCHMARK(BM_SinfSeries);
BENCHMARK(BM_Cosf);
BENCHMARK(BM_CosfSeries);
BENCHMARK(BM_Sincosf);
BENCHMARK(BM_SincosfSeries);
BENCHMARK(BM_Tanf);
BENCHMARK(BM_TanfSeries);

} // namespace

int main(int argc, char** argv) {
    return seaside::bench::runWithRatios(argc, argv,
                                         {{"BM_Sinf", "BM_SinfSeries"},
                                          {"BM_Cosf", "BM_CosfSeries"},
                                          {"BM_Sincosf", "BM_SincosfSeries"},
                                          {"BM_Tanf", "BM_TanfSeries"},
                                          {"BM_Sinf", "BM_PlainLoop"},
                                          {"BM_Sincosf", "BM_PlainLoop"}});
}
