// The field of view: one view's mesh rebuilt from its 90 rays (a frame's work of the component)
// beside the same 90 ray casts made in a bare loop, and frames of a scene of 100 guards beside
// the same scene without their views.
#include "bench_ratio.h"

#include "kit/getset/G_AddSetFieldOfView.h"
#include "kit/kit_types.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/world.h"
#include "platform/reflect/platform_types.h"

#include <cmath>
#include <vector>

using namespace seaside;
using seaside::kit::G_AddSetFieldOfView;

namespace {

constexpr int kWallLayer = 10;
constexpr int kTargetLayer = 9;
constexpr float kRadius = 12;
constexpr int kWallsPerRoom = 12;

// A ring of wall boxes around a point, at different distances so the rays hit near and far.
void room(Engine& engine, const Vector3& centre) {
    for (int i = 0; i < kWallsPerRoom; ++i) {
        const float heading = 360.0f / kWallsPerRoom * static_cast<float>(i);
        const float distance = 5.0f + static_cast<float>(i % 3) * 2.0f;
        const float radians = heading * 0.017453292f;
        SceneObject& wall = engine.createObject("Wall");
        wall.setLayer(kWallLayer);
        wall.transform().setPosition(centre + Vector3{std::sin(radians), 0, std::cos(radians)} * distance);
        wall.transform().setEulerAngles({0, heading, 0});
        wall.addComponent<BoxCollider>().setSize({4, 2, 0.5f});
    }
}

// A guard at the centre of a room, 90 degrees at one ray per degree; no bisection, so the frame's
// casts are exactly the 90 rays of the sweep.
G_AddSetFieldOfView& guard(Engine& engine, const Vector3& centre, float heading) {
    SceneObject& object = engine.createDormant("Guard", nullptr);
    object.transform().setPosition(centre);
    object.transform().setEulerAngles({0, heading, 0});
    auto& view = object.addComponent<G_AddSetFieldOfView>();
    view.targetMask = LayerMask{1u << kTargetLayer};
    view.blockMask = LayerMask{1u << kWallLayer};
    view.viewRadius.constantValue = kRadius;
    view.viewAngle.constantValue = 90;
    view.effectResolution = 1;
    view.edgeResolveIterations = 0;
    view.edgeDistanceThreashold = 0.5f;
    engine.wake(object);
    return view;
}

struct OneView {
    OneView() {
        registerPlatformTypes();
        registerKitTypes();
        room(engine, {});
        view = &guard(engine, {}, 20);
        engine.runFrames(2);
    }
    Engine engine;
    G_AddSetFieldOfView* view = nullptr;
};

void BM_FieldOfViewMesh90Rays(benchmark::State& state) {
    OneView world;
    for (auto _ : state) {
        world.view->onLateFrame();
        benchmark::DoNotOptimize(world.view->viewMesh()->vertices().data());
    }
}
BENCHMARK(BM_FieldOfViewMesh90Rays);

// The baseline: the sweep's 90 casts and their end points, nothing else.
void BM_BareRayCasts90(benchmark::State& state) {
    OneView world;
    const PhysicsWorld& physics = world.engine.physics();
    const Vector3 origin = world.view->transform().position();
    const LayerMask walls{1u << kWallLayer};
    std::vector<Vector3> points(90);
    for (auto _ : state) {
        for (int i = 0; i < 90; ++i) {
            const float radians = (20.0f - 45.0f + static_cast<float>(i)) * 0.017453292f;
            const Vector3 direction{std::sin(radians), 0, std::cos(radians)};
            const auto hit = physics.raycast(origin, direction, kRadius, walls);
            points[static_cast<size_t>(i)] = hit ? hit->point : origin + direction * kRadius;
        }
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_BareRayCasts90);

// 100 guards, each in its own room, 10 by 10 rooms apart; with views or without.
struct HundredGuards {
    explicit HundredGuards(bool views) {
        registerPlatformTypes();
        registerKitTypes();
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 10; ++column) {
                const Vector3 centre{static_cast<float>(column) * 30.0f, 0, static_cast<float>(row) * 30.0f};
                room(engine, centre);
                if (views) guard(engine, centre, static_cast<float>(row * 10 + column) * 3.6f);
            }
        engine.runFrames(2);
    }
    Engine engine;
};

void BM_FrameHundredViews(benchmark::State& state) {
    HundredGuards world(true);
    for (auto _ : state) world.engine.frame();
}
BENCHMARK(BM_FrameHundredViews)->Unit(benchmark::kMillisecond);

void BM_FrameHundredRoomsWithoutViews(benchmark::State& state) {
    HundredGuards world(false);
    for (auto _ : state) world.engine.frame();
}
BENCHMARK(BM_FrameHundredRoomsWithoutViews)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return seaside::bench::runWithRatios(
        argc, argv,
        {{"BM_FieldOfViewMesh90Rays", "BM_BareRayCasts90"},
         {"BM_FrameHundredViews", "BM_FrameHundredRoomsWithoutViews"}});
}
