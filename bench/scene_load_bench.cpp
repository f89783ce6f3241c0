// Scene loading: a 10k-object scene read, checked and built through the content loader beside the
// same objects created in code with createObject and addComponent; and how unloading a scene
// grows with its number of root objects.
#include "bench_ratio.h"

#include "platform/content/content.h"
#include "platform/core/engine.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace seaside;
namespace fs = std::filesystem;

namespace {

class BenchSpinner : public Component {
public:
    float speed = 1;
    int32_t turns = 0;
    std::string label;
    Vector3 axis = Vector3::up();

    static void reflect(TypeBuilder<BenchSpinner>& type) {
        type.name("Bench.Spinner");
        type.field("speed", &BenchSpinner::speed);
        type.field("turns", &BenchSpinner::turns);
        type.field("label", &BenchSpinner::label);
        type.field("axis", &BenchSpinner::axis);
    }
};

// 2,000 roots with 4 children each; every root and its first child carry a spinner.
constexpr int kRoots = 2000;
constexpr int kChildren = 4;
constexpr int kObjects = kRoots * (1 + kChildren);
constexpr size_t kSpinners = 2 * kRoots;

float speedOf(int root) { return 0.5f + static_cast<float>(root % 7); }
int32_t turnsOf(int root) { return root % 13; }
std::string labelOf(int root) { return "spinner " + std::to_string(root); }
Vector3 positionOf(int root) { return {static_cast<float>(root % 50) * 2.0f, 0.0f, static_cast<float>(root / 50) * 2.0f}; }
Vector3 childOffset(int child) { return {0.0f, 1.0f + static_cast<float>(child), 0.0f}; }

std::string vectorText(const Vector3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "[%g, %g, %g]", v.x, v.y, v.z);
    return text;
}

std::string spinnerText(int root) {
    return "{ \"type\": \"Bench.Spinner\", \"speed\": " + std::to_string(speedOf(root)) +
           ", \"turns\": " + std::to_string(turnsOf(root)) + ", \"label\": \"" + labelOf(root) +
           "\", \"axis\": [0, 1, 0] }";
}

// A build of one scene in a temporary folder, removed at exit.
class SceneFiles {
public:
    SceneFiles() : root_(fs::temp_directory_path() / ("seaside_scene_load_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(root_ / "scenes");
        std::ofstream(root_ / "build.json") << "{ \"format\": 1, \"scenes\": [\"scenes/bench.scene.json\"] }\n";
        std::ofstream scene(root_ / "scenes" / "bench.scene.json");
        scene << "{ \"format\": 1, \"objects\": [\n";
        for (int r = 0; r < kRoots; ++r) {
            const std::string id = "root_" + std::to_string(r);
            scene << "  { \"id\": \"" << id << "\", \"position\": " << vectorText(positionOf(r))
                  << ", \"components\": [ " << spinnerText(r) << " ],\n    \"children\": [\n";
            for (int c = 0; c < kChildren; ++c) {
                scene << "      { \"id\": \"" << id << "_" << c << "\", \"position\": " << vectorText(childOffset(c));
                if (c == 0) scene << ", \"components\": [ " << spinnerText(r) << " ]";
                scene << " }" << (c + 1 < kChildren ? ",\n" : "\n");
            }
            scene << "    ] }" << (r + 1 < kRoots ? ",\n" : "\n");
        }
        scene << "] }\n";
    }
    ~SceneFiles() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    fs::path manifest() const { return root_ / "build.json"; }

private:
    fs::path root_;
};

const SceneFiles* sceneFiles = nullptr;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Checks the scene against what was written and destroys it outside the timed part; false when
// it differs.
bool tearDown(benchmark::State& state, std::unique_ptr<Engine> engine) {
    state.PauseTiming();
    const auto spinners = engine->findAll<BenchSpinner>();
    const bool complete = engine->objectCount() == kObjects && spinners.size() == kSpinners &&
                          spinners.back()->label == labelOf(kRoots - 1);
    engine.reset();
    state.ResumeTiming();
    if (!complete) state.SkipWithError("the scene is not the one written");
    return complete;
}

void BM_LoadSceneFile(benchmark::State& state) {
    double checking = 0, building = 0;
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>();
        auto start = std::chrono::steady_clock::now();
        Content content(*engine);
        if (!content.loadBuild(sceneFiles->manifest())) {
            state.SkipWithError(content.issues().empty() ? "the build did not load"
                                                         : content.issues().front().text().c_str());
            break;
        }
        checking += secondsSince(start);
        start = std::chrono::steady_clock::now();
        if (!engine->loadSceneNow(0)) {
            state.SkipWithError("the scene did not load");
            break;
        }
        building += secondsSince(start);
        if (!tearDown(state, std::move(engine))) break;
    }
    state.counters["objects"] = kObjects;
    state.counters["loadBuild_ms"] = benchmark::Counter(checking * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["loadScene_ms"] = benchmark::Counter(building * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

void addSpinner(SceneObject& object, int root) {
    auto& spinner = object.addComponent<BenchSpinner>();
    spinner.speed = speedOf(root);
    spinner.turns = turnsOf(root);
    spinner.label = labelOf(root);
    spinner.axis = Vector3::up();
}

void BM_CreateSceneInCode(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>();
        engine->createScene("bench");
        for (int r = 0; r < kRoots; ++r) {
            const std::string id = "root_" + std::to_string(r);
            SceneObject& root = engine->createObject(id);
            root.transform().setLocalPosition(positionOf(r));
            addSpinner(root, r);
            for (int c = 0; c < kChildren; ++c) {
                SceneObject& child = engine->createObject(id + "_" + std::to_string(c));
                child.transform().setParent(&root.transform(), false);
                child.transform().setLocalPosition(childOffset(c));
                if (c == 0) addSpinner(child, r);
            }
        }
        if (!tearDown(state, std::move(engine))) break;
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_CreateSceneInCode)->Unit(benchmark::kMillisecond);

// Replaces a scene of N root objects by an empty one: the cost of unloading, which should grow
// linearly with N.
void BM_UnloadScene(benchmark::State& state) {
    const int roots = static_cast<int>(state.range(0));
    Engine engine;
    engine.setBuild({{"full", "", [roots](Engine& e, Scene& scene) {
                          for (int i = 0; i < roots; ++i) e.createDormant("Root", &scene);
                          return true;
                      }},
                     {"empty", "", [](Engine&, Scene&) { return true; }}});
    for (auto _ : state) {
        state.PauseTiming();
        engine.loadSceneNow(0);
        state.ResumeTiming();
        engine.loadSceneNow(1);
    }
    state.SetItemsProcessed(state.iterations() * roots);
}
BENCHMARK(BM_UnloadScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Registry::typeOf<BenchSpinner>();
    SceneFiles files;
    sceneFiles = &files;
    return seaside::bench::runWithRatios(argc, argv, {{"BM_LoadSceneFile", "BM_CreateSceneInCode"},
                                                           {"BM_UnloadScene/10000", "BM_UnloadScene/1000"}});
}
