// Peak resident memory of `seaside play` on generated scenes of 1 and 4 MB beside an empty one: the
// command runs as a child process and its peak comes from wait4's resource usage. Goal: at most
// 2 MB of peak above the empty scene's per MB of scene text.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr size_t kMegabyte = 1 << 20;

// A group as the sample's levels write them: a root that rocks one of its children, three props
// drawn as shapes, and a switch that shows its neighbour when it wakes. About 1.1 KB of text.
void writeGroup(std::ofstream& out, int group) {
    const std::string id = "group_" + std::to_string(group);
    const float x = static_cast<float>(group % 40) * 6.0f;
    const float z = static_cast<float>(group / 40) * 6.0f;
    char line[512];
    std::snprintf(line, sizeof line,
                  "    { \"id\": \"%s\", \"name\": \"Prop Group %d\", \"position\": [%g, 0, %g],\n"
                  "      \"components\": [\n"
                  "        { \"type\": \"G_AddSetRotationRepeat\", \"target\": \"%s_prop_0\", \"rotationSmooth\": %g } ],\n"
                  "      \"children\": [\n",
                  id.c_str(), group, x, z, id.c_str(), 0.5 + group % 7);
    out << line;
    for (int prop = 0; prop < 3; ++prop) {
        std::snprintf(line, sizeof line,
                      "        { \"id\": \"%s_prop_%d\", \"name\": \"Palm %d\", \"tag\": \"Scenery\",\n"
                      "          \"position\": [%d, 0, %g], \"rotation\": [0, %d, 0], \"scale\": [1, %g, 1],\n"
                      "          \"components\": [ { \"type\": \"MeshRenderer\", \"mesh\": \"Box\" } ] },\n",
                      id.c_str(), prop, prop, prop * 2 - 2, 0.5 * prop, (group * 37 + prop * 90) % 360,
                      1.0 + 0.25 * prop);
        out << line;
    }
    std::snprintf(line, sizeof line,
                  "        { \"id\": \"%s_switch\", \"name\": \"Switch\", \"position\": [0, 2, 0],\n"
                  "          \"components\": [ { \"type\": \"G_AddOnActivate\", \"delayTime\": 0.25,\n"
                  "            \"targetEvents\": [ { \"target\": \"%s_prop_2\", \"call\": \"SetActive\", \"argument\": true } ] } ] }\n"
                  "      ] }",
                  id.c_str(), id.c_str());
    out << line;
}

// A build of one scene of at least `megabytes` of text (none: no objects), in a temporary folder.
class SceneBuild {
public:
    SceneBuild(const fs::path& root, size_t megabytes) : root_(root) {
        fs::create_directories(root_ / "scenes");
        std::ofstream(root_ / "build.json") << "{ \"format\": 1, \"scenes\": [\"scenes/generated.scene.json\"] }\n";
        std::ofstream scene(root_ / "scenes" / "generated.scene.json");
        scene << "{ \"format\": 1,\n  \"objects\": [\n";
        for (int group = 0; static_cast<size_t>(scene.tellp()) < megabytes * kMegabyte; ++group) {
            if (group > 0) scene << ",\n";
            writeGroup(scene, group);
        }
        scene << "\n  ] }\n";
        bytes_ = static_cast<size_t>(scene.tellp());
    }
    fs::path manifest() const { return root_ / "build.json"; }
    size_t bytes() const { return bytes_; }

private:
    fs::path root_;
    size_t bytes_ = 0;
};

class Builds {
public:
    Builds() : root_(fs::temp_directory_path() / ("seaside_scene_memory_bench_" + std::to_string(::getpid()))) {}
    ~Builds() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const SceneBuild& of(size_t megabytes) {
        auto it = builds_.find(megabytes);
        if (it == builds_.end())
            it = builds_.emplace(megabytes, SceneBuild(root_ / std::to_string(megabytes), megabytes)).first;
        return it->second;
    }
    fs::path prefs() const { return root_ / "prefs.db"; }

private:
    fs::path root_;
    std::map<size_t, SceneBuild> builds_;
};

Builds* builds = nullptr;

// The child's peak resident set in MB, or a negative number when it did not run to success.
double playPeakMegabytes(const fs::path& manifest) {
    std::error_code ignored;
    fs::remove(builds->prefs(), ignored);
    const std::string build = manifest.string();
    const std::string prefs = builds->prefs().string();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(SEASIDE_EXECUTABLE, SEASIDE_EXECUTABLE, "play", build.c_str(), "--headless", "--frames", "2", "--prefs",
              prefs.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double emptyPeak = 0;

// Arg: megabytes of scene text (0: a scene without objects).
void BM_PlayGeneratedScene(benchmark::State& state) {
    const size_t megabytes = static_cast<size_t>(state.range(0));
    const SceneBuild& build = builds->of(megabytes);
    if (emptyPeak == 0) emptyPeak = playPeakMegabytes(builds->of(0).manifest());
    double peak = 0;
    for (auto _ : state) {
        const double run = playPeakMegabytes(build.manifest());
        if (run < 0 || emptyPeak < 0) {
            state.SkipWithError("seaside play failed on the generated scene");
            return;
        }
        peak = std::max(peak, run);
    }
    const double textMegabytes = static_cast<double>(build.bytes()) / kMegabyte;
    state.counters["scene_MB"] = textMegabytes;
    state.counters["peak_rss_MB"] = peak;
    state.counters["above_empty_MB"] = peak - emptyPeak;
    if (megabytes > 0) state.counters["per_scene_MB"] = (peak - emptyPeak) / textMegabytes;
}
BENCHMARK(BM_PlayGeneratedScene)->Arg(0)->Arg(1)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Builds owned;
    builds = &owned;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    builds = nullptr;
    return 0;
}
