// Scheduled calls: the frame cost of scheduling and running a few calls with 100 or 100k calls
// waiting far in the future, and the pending test and cancel beside a std::unordered_map.
#include "bench_ratio.h"

#include "platform/core/engine.h"
#include "platform/core/scheduler.h"

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

using namespace seaside;

namespace {

class BenchCaller : public Component {
public:
    void Tick() {
        ++ticks_;
        benchmark::DoNotOptimize(ticks_);
    }
    static void reflect(TypeBuilder<BenchCaller>& type) {
        type.name("Bench.Caller");
        type.action("Tick", &BenchCaller::Tick);
    }

private:
    int64_t ticks_ = 0;
};

constexpr float kFarFuture = 1.0e6f;
constexpr int kCallsPerFrame = 10;

// Components with one call each waiting far in the future, in a shuffled order for lookups.
struct Backlog {
    explicit Backlog(int pending) {
        const MethodId tick = methodId("Tick");
        // Many components per object keeps the object count, not the call count, small.
        SceneObject* holder = nullptr;
        for (int i = 0; i < pending; ++i) {
            if (i % 100 == 0) holder = &engine.createObject("Backlog");
            auto& caller = holder->addComponent<BenchCaller>();
            caller.schedule(tick, kFarFuture);
            callers.push_back(&caller);
        }
        std::shuffle(callers.begin(), callers.end(), std::mt19937(7));
        engine.frame();
    }
    Engine engine;
    std::vector<BenchCaller*> callers;
};

void BM_ScheduleAndRunFrame(benchmark::State& state) {
    Backlog backlog(static_cast<int>(state.range(0)));
    const MethodId tick = methodId("Tick");
    SceneObject& object = backlog.engine.createObject("Workers");
    std::vector<BenchCaller*> workers;
    for (int i = 0; i < kCallsPerFrame; ++i) workers.push_back(&object.addComponent<BenchCaller>());
    for (auto _ : state) {
        // Due within this frame, so every frame schedules and runs the same few calls.
        for (BenchCaller* worker : workers) worker->schedule(tick, 0.0f);
        backlog.engine.frame();
    }
    if (backlog.engine.scheduler().pendingCount() != backlog.callers.size())
        state.SkipWithError("the frame's calls did not all run");
    state.counters["pending"] = static_cast<double>(backlog.callers.size());
}
BENCHMARK(BM_ScheduleAndRunFrame)->Arg(100)->Arg(10000)->Arg(100000);

void BM_IsPending(benchmark::State& state) {
    Backlog backlog(static_cast<int>(state.range(0)));
    const Scheduler& scheduler = backlog.engine.scheduler();
    const MethodId tick = methodId("Tick");
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scheduler.isPending(*backlog.callers[next], tick));
        if (++next == backlog.callers.size()) next = 0;
    }
}
BENCHMARK(BM_IsPending)->Arg(100)->Arg(100000);

void BM_Cancel(benchmark::State& state) {
    Backlog backlog(static_cast<int>(state.range(0)));
    Scheduler& scheduler = backlog.engine.scheduler();
    const MethodId tick = methodId("Tick");
    size_t next = 0;
    // After the first pass the calls are cancelled, but their records stay until the calls fall
    // due, so each cancel still finds its record and does the same work.
    for (auto _ : state) {
        scheduler.cancel(*backlog.callers[next], tick);
        if (++next == backlog.callers.size()) next = 0;
    }
}
BENCHMARK(BM_Cancel)->Arg(100)->Arg(100000);

// The baseline: a standard hash map from (identity, method) to a pending count.
struct CallKey {
    LiveSlots::Id id;
    MethodId method;
    friend bool operator==(const CallKey&, const CallKey&) = default;
};
struct CallKeyHash {
    size_t operator()(const CallKey& key) const {
        size_t h = std::hash<uint64_t>{}(static_cast<uint64_t>(key.id.slot) << 32 | key.id.generation);
        return h ^ (std::hash<uint32_t>{}(key.method) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    }
};
using PendingMap = std::unordered_map<CallKey, int, CallKeyHash>;

PendingMap pendingMapOf(const Backlog& backlog, MethodId method) {
    PendingMap map;
    for (const BenchCaller* caller : backlog.callers) map[{caller->liveId(), method}] = 1;
    return map;
}

void BM_UnorderedMapFind(benchmark::State& state) {
    Backlog backlog(static_cast<int>(state.range(0)));
    const MethodId tick = methodId("Tick");
    const PendingMap map = pendingMapOf(backlog, tick);
    size_t next = 0;
    for (auto _ : state) {
        auto it = map.find({backlog.callers[next]->liveId(), tick});
        benchmark::DoNotOptimize(it != map.end() && it->second > 0);
        if (++next == backlog.callers.size()) next = 0;
    }
}
BENCHMARK(BM_UnorderedMapFind)->Arg(100)->Arg(100000);

void BM_UnorderedMapCancel(benchmark::State& state) {
    Backlog backlog(static_cast<int>(state.range(0)));
    const MethodId tick = methodId("Tick");
    PendingMap map = pendingMapOf(backlog, tick);
    size_t next = 0;
    for (auto _ : state) {
        auto it = map.find({backlog.callers[next]->liveId(), tick});
        if (it != map.end()) it->second = 0;
        benchmark::ClobberMemory();
        if (++next == backlog.callers.size()) next = 0;
    }
}
BENCHMARK(BM_UnorderedMapCancel)->Arg(100)->Arg(100000);

} // namespace

int main(int argc, char** argv) {
    Registry::typeOf<BenchCaller>();
    return seaside::bench::runWithRatios(argc, argv,
                                         {{"BM_ScheduleAndRunFrame/10000", "BM_ScheduleAndRunFrame/100"},
                                          {"BM_ScheduleAndRunFrame/100000", "BM_ScheduleAndRunFrame/100"},
                                          {"BM_IsPending/100", "BM_UnorderedMapFind/100"},
                                          {"BM_IsPending/100000", "BM_UnorderedMapFind/100000"},
                                          {"BM_Cancel/100", "BM_UnorderedMapCancel/100"},
                                          {"BM_Cancel/100000", "BM_UnorderedMapCancel/100000"}});
}
