// The console table of Google Benchmark followed by one line per engine/baseline pair of the same
// run: how many times the baseline's time per iteration the engine takes.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace seaside::bench {

struct RatioPair {
    std::string engine;    // full benchmark name, e.g. "BM_EngineFrameHooks/1000"
    std::string baseline;  // e.g. "BM_RawVirtualCalls/1000"
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<RatioPair> pairs) : ConsoleReporter(OO_Tabular), pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            const double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
            Seconds& seconds = seconds_[run.run_name.str()];
            if (run.run_type == Run::RT_Iteration) {
                seconds.iterationSum += perIteration;
                ++seconds.iterationRuns;
            } else if (run.aggregate_name == "mean") {
                seconds.mean = perIteration;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        bool header = false;
        for (const RatioPair& pair : pairs_) {
            auto engine = seconds_.find(pair.engine);
            auto baseline = seconds_.find(pair.baseline);
            // A filter may have left one side out.
            if (engine == seconds_.end() || baseline == seconds_.end() || !engine->second.known() ||
                !baseline->second.known())
                continue;
            if (!header) {
                out << "\nratio (real time per iteration, engine / baseline)\n";
                header = true;
            }
            char line[256];
            std::snprintf(line, sizeof line, "  %-36s / %-36s %8.2fx\n", pair.engine.c_str(), pair.baseline.c_str(),
                          engine->second.perIteration() / baseline->second.perIteration());
            out << line;
        }
    }

private:
    // With repetitions, the mean aggregate when reported, else the average of the runs shown.
    struct Seconds {
        double iterationSum = 0;
        int iterationRuns = 0;
        double mean = -1;
        bool known() const { return mean >= 0 || iterationRuns > 0; }
        double perIteration() const { return mean >= 0 ? mean : iterationSum / iterationRuns; }
    };
    std::vector<RatioPair> pairs_;
    std::map<std::string, Seconds> seconds_;
};

// The main of every benchmark program.
inline int runWithRatios(int argc, char** argv, std::vector<RatioPair> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace seaside::bench
