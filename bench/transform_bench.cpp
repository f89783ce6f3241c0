// Turning objects: 10,000 objects rocked every frame by G_AddSetRotationRepeat beside a hand loop
// doing the same single-precision maths on plain structs, and the engine's turn alone
// (Transform::rotate called from a loop).
#include "bench_ratio.h"

#include "kit/getset/G_AddSetRotationRepeat.h"
#include "platform/core/engine.h"

#include <cmath>
#include <vector>

using namespace seaside;
using seaside::kit::G_AddSetRotationRepeat;

namespace {

constexpr float kAmplitude = 0.5f; // degrees per frame

G_AddSetRotationRepeat::RotatoinDirection directionOf(int i) {
    using D = G_AddSetRotationRepeat::RotatoinDirection;
    constexpr D kDirections[] = {D::DirectionX, D::DirectionY, D::DirectionZ};
    return kDirections[i % 3];
}

void BM_EngineRotationRepeat(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    engine.createScene("Turning");
    std::vector<SceneObject*> objects;
    for (int i = 0; i < count; ++i) {
        SceneObject& object = engine.createObject("Turned");
        auto& rock = object.addComponent<G_AddSetRotationRepeat>();
        rock.target = &object;
        rock.rotationSmooth.constantValue = kAmplitude;
        rock.selectRotatoinDirection = directionOf(i);
        objects.push_back(&object);
    }
    engine.frame();
    for (auto _ : state) engine.frame();
    const Quaternion q = objects.back()->transform().localRotation();
    state.counters["w"] = q.w; // the objects really turn
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineRotationRepeat)->Arg(1000)->Arg(10000);

// The engine's turn alone: Transform::rotate of the same objects by the same swings, called from
// a loop instead of a frame hook.
void BM_TransformRotate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    engine.createScene("Turning");
    constexpr Vector3 kAxes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    std::vector<std::pair<Transform*, Vector3>> turned;
    for (int i = 0; i < count; ++i)
        turned.emplace_back(&engine.createObject("Turned").transform(), kAxes[i % 3]);
    double time = 0;
    for (auto _ : state) {
        time += 1.0 / 60;
        const float swing = std::cos(static_cast<float>(time)) * kAmplitude;
        for (auto& [transform, axis] : turned) transform->rotate(axis * swing, Space::Self);
        benchmark::ClobberMemory();
    }
    state.counters["w"] = turned.back().first->localRotation().w;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TransformRotate)->Arg(1000)->Arg(10000);

struct RawQuat {
    float x, y, z, w;
};

struct RawTurned {
    RawQuat rotation{0, 0, 0, 1};
    float amplitude = kAmplitude;
    int axis = 0;
};

// The half-angle quaternion about the record's one axis, the product and the normalisation.
inline void turnRaw(RawTurned& o, float swing) {
    const float half = (o.axis == 2 ? -swing : swing) * (3.14159265f / 180) * 0.5f;
    const float s = std::sin(half), c = std::cos(half);
    const RawQuat t{o.axis == 0 ? s : 0, o.axis == 1 ? s : 0, o.axis == 2 ? s : 0, c};
    const RawQuat& a = o.rotation;
    const RawQuat p{a.w * t.x + a.x * t.w + a.y * t.z - a.z * t.y, a.w * t.y - a.x * t.z + a.y * t.w + a.z * t.x,
                    a.w * t.z + a.x * t.y - a.y * t.x + a.z * t.w, a.w * t.w - a.x * t.x - a.y * t.y - a.z * t.z};
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z + p.w * p.w);
    o.rotation = {p.x / len, p.y / len, p.z / len, p.w / len};
}

// The loop a game would write for the same work: per object the swing from the clock, the
// half-angle quaternion about its one axis, the product and the normalisation.
void BM_RawRotationLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<RawTurned> objects(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) objects[static_cast<size_t>(i)].axis = i % 3;
    double time = 0;
    const float dt = 1.0f / 60;
    for (auto _ : state) {
        time += dt;
        float seconds = static_cast<float>(time);
        for (RawTurned& o : objects) {
            // Each component reads the clock itself: the cosine is not hoisted out of the loop.
            benchmark::DoNotOptimize(seconds);
            turnRaw(o, std::cos(seconds) * o.amplitude);
        }
        benchmark::DoNotOptimize(objects.data());
        benchmark::ClobberMemory();
    }
    state.counters["w"] = objects.back().rotation.w;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RawRotationLoop)->Arg(1000)->Arg(10000);

// The same loop with the clock's cosine worked out once a frame, as the engine does.
void BM_RawRotationLoopOneCosine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<RawTurned> objects(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) objects[static_cast<size_t>(i)].axis = i % 3;
    double time = 0;
    for (auto _ : state) {
        time += 1.0 / 60;
        const float clock = std::cos(static_cast<float>(time));
        for (RawTurned& o : objects) turnRaw(o, clock * o.amplitude);
        benchmark::DoNotOptimize(objects.data());
        benchmark::ClobberMemory();
    }
    state.counters["w"] = objects.back().rotation.w;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RawRotationLoopOneCosine)->Arg(1000)->Arg(10000);

} // namespace

int main(int argc, char** argv) {
    return seaside::bench::runWithRatios(argc, argv,
                                         {{"BM_EngineRotationRepeat/1000", "BM_RawRotationLoop/1000"},
                                          {"BM_EngineRotationRepeat/10000", "BM_RawRotationLoop/10000"},
                                          {"BM_EngineRotationRepeat/10000", "BM_RawRotationLoopOneCosine/10000"}});
}
