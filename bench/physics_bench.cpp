// 3D physics: one step of 1,000 boxes resting in stacks on the ground, through the engine (a
// frame of one physics step: transform sync, the simulation, contact events, pose write-back)
// beside the same world stepped in raw Bullet; and ray casts by layer mask beside raw Bullet ray
// tests.
#include "bench_ratio.h"

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <vector>

using namespace seaside;

namespace {

// Columns run along x, rows along z, and kHeight counts the boxes in a stack.
constexpr int kColumns = 20, kRows = 10, kHeight = 5; // 1,000 boxes
constexpr float kSpacing = 1.5f;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 100;
constexpr int kRays = 1024;

// Level 0 has its centre at y = 0.5, so a 1 m box rests on the ground at y = 0. Stacks stand 1.5 m
// apart with 0.5 m gaps, x running from -15 to 13.5 and z from -7.5 to 6, so neighbours don't
// touch.
Vector3 boxPosition(int column, int row, int level) {
    return {(column - kColumns / 2) * kSpacing, 0.5f + level * 1.0f, (row - kRows / 2) * kSpacing};
}

// Half the stacks on layer 8, half on 9; every box touches the one below it.
class EngineWorld {
public:
    EngineWorld() {
        // Equal to the frame time passed to frame(), so that each frame holds one physics step and
        // compares with one raw step.
        engine.time().fixedDeltaTime = kStep;
        SceneObject& ground = engine.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        // Full sizes here, half sizes in the raw world. Being 1 m thick and centred at -0.5, the
        // ground has its top at y = 0.
        ground.addComponent<BoxCollider>().setSize({100, 1, 100});
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
                for (int l = 0; l < kHeight; ++l) {
                    SceneObject& box = engine.createObject("Box");
                    box.setLayer(c < kColumns / 2 ? 8 : 9);
                    box.transform().setPosition(boxPosition(c, r, l));
                    box.addComponent<BoxCollider>();
                    RigidBody& body = box.addComponent<RigidBody>();
                    // Awake all the time, as in the raw world, so every step solves every contact.
                    body.setSleepThreshold(0);
                    // The raw bodies have no damping, so the engine's must have none either.
                    body.setAngularDrag(0);
                }
        // Two simulated seconds let the contacts settle, so the timed steps see resting stacks.
        // The raw world settles for equally long.
        for (int i = 0; i < kSettleSteps; ++i)
            engine.frame(kStep);
    }
    Engine engine;
};

// The same world in Bullet alone: same shapes, masses, friction (0.6 combined), no damping.
class RawWorld {
public:
    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Mass 0 makes the ground static in Bullet.
        addBody(std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50)), 0, btVector3(0, -0.5f, 0));
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
                for (int l = 0; l < kHeight; ++l) {
                    const Vector3 p = boxPosition(c, r, l);
                    btRigidBody& body = addBody(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)), 1,
                                                btVector3(p.x, p.y, p.z));
                    body.setActivationState(DISABLE_DEACTIVATION);
                }
        for (int i = 0; i < kSettleSteps; ++i)
            world.stepSimulation(kStep, 0, kStep);
    }
    // The bodies are destroyed before the world, because they are declared after it, and the
    // world's destructor still visits whatever it contains. They must therefore be taken out
    // first.
    ~RawWorld() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }

    // Takes over the shape and stores it, since a Bullet body keeps only a plain pointer to it.
    // The returned reference stays valid as more bodies are added, because the vector holds
    // pointers and the bodies themselves don't move.
    btRigidBody& addBody(std::unique_ptr<btBoxShape> shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        // Without a motion state the body takes its place from m_startWorldTransform.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(at);
        // Bullet multiplies the two frictions: 0.7746² = 0.6, the engine's default average.
        info.m_friction = 0.7746f;
        auto body = std::make_unique<btRigidBody>(info);
        world.addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
        return *bodies.back();
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Built from the four members above, which must stay declared before it so that they exist
    // first and outlive it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// Downward rays over the stacks, the same in both runs.
std::vector<Vector3> rayOrigins() {
    // The fixed seed repeats the same rays. They start at y = 20, above the 5 m stacks, and spread
    // over the grid, so some fall into the gaps.
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> x(-kColumns / 2 * kSpacing, kColumns / 2 * kSpacing);
    std::uniform_real_distribution<float> z(-kRows / 2 * kSpacing, kRows / 2 * kSpacing);
    std::vector<Vector3> origins;
    for (int i = 0; i < kRays; ++i)
        origins.push_back({x(generator), 20, z(generator)});
    return origins;
}

void BM_EngineStep1000Boxes(benchmark::State& state) {
    EngineWorld scene;
    // Read after settling, so that only the timed frames count towards steps_per_frame, which
    // should come out near 1.
    const double before = scene.engine.time().fixedTime;
    for (auto _ : state)
        scene.engine.frame(kStep);
    // One frame of kStep is one physics step.
    state.counters["steps_per_frame"] =
        (scene.engine.time().fixedTime - before) / kStep / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EngineStep1000Boxes)->Unit(benchmark::kMillisecond);

void BM_RawBulletStep1000Boxes(benchmark::State& state) {
    RawWorld raw;
    for (auto _ : state)
        raw.world.stepSimulation(kStep, 0, kStep);
}
BENCHMARK(BM_RawBulletStep1000Boxes)->Unit(benchmark::kMillisecond);

void BM_EngineRaycastByLayer(benchmark::State& state) {
    EngineWorld scene;
    const std::vector<Vector3> origins = rayOrigins();
    const LayerMask layer9{1u << 9};
    // The index wraps round after 1,024 rays, so any number of iterations can run.
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        std::optional<RaycastHit> hit =
            scene.engine.physics().raycast(origins[i++ % kRays], {0, -1, 0}, 100, layer9);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    // Only the half of the stacks on layer 9 can be hit, so this stays well below 1: roughly 0.21
    // while the stacks stand where they were placed.
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineRaycastByLayer);

void BM_RawBulletRaycast(benchmark::State& state) {
    RawWorld raw;
    const std::vector<Vector3> origins = rayOrigins();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Vector3 o = origins[i++ % kRays];
        // As long as the engine's 100 m rays, ending far below the ground.
        const btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 100, o.z);
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        raw.world.rayTest(from, to, result);
        hits += result.hasHit();
        benchmark::DoNotOptimize(result.m_hitPointWorld);
    }
    // No mask is set here, so the ground stops any ray that misses the boxes and the share should
    // be 1.
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawBulletRaycast);

} // namespace

// Both names in a pair must equal the registered ones; these carry no suffixes because neither
// iterations nor real time is set.
int main(int argc, char** argv) {
    return seaside::bench::runWithRatios(argc, argv,
                                         {{"BM_EngineStep1000Boxes", "BM_RawBulletStep1000Boxes"},
                                          {"BM_EngineRaycastByLayer", "BM_RawBulletRaycast"}});
}
