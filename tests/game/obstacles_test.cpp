/*
 * Drives each road obstacle with real physics steps and checks what a hit leaves behind: which
 * colliders switch off, which parts come loose and how fast they move. An obstacle is built
 * dormant, given its colliders, parts and values, and woken last, so its start-up code finds
 * everything in place. A floating box on a chosen layer then enters its volume or touches it, some
 * frames run, and the obstacle's state is read back. Layer 8 sets every obstacle off; the other
 * layers mainly show what an obstacle ignores.
 */
#include "game/cameras/CameraSmoothFollow.h"
#include "game/flow/GameManager.h"
#include "game/obstacles/FinishGate.h"
#include "game/obstacles/FullLog.h"
#include "game/obstacles/LogBundle.h"
#include "game/obstacles/SmeshCar.h"
#include "game/obstacles/SpeedBreaker.h"
#include "game/player/PlayerController.h"
#include "game_fixture.h"
#include "platform/services/haptics.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/material.h"
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace seaside::game::test {
namespace {

constexpr int kCarLayer = 8;
constexpr float kTolerance = 1e-3f;

class ObstacleTest : public GameTest {
protected:
    // A dormant part of an obstacle, woken with its root.
    SceneObject& part(const std::string& name, SceneObject* parent, const Vector3& localPosition = {}) {
        // Attached without keeping the world position, so localPosition is then measured from the
        // parent. With no parent it is a world position, and no root will wake the part: the
        // caller has to do that.
        SceneObject& object = engine.createDormant(name, &scene);
        if (parent) object.transform().setParent(&parent->transform(), false);
        object.transform().setLocalPosition(localPosition);
        return object;
    }

    static BoxCollider& box(SceneObject& object, const Vector3& size, bool trigger) {
        BoxCollider& collider = object.addComponent<BoxCollider>();
        collider.setSize(size);
        collider.setIsTrigger(trigger);
        return collider;
    }

    // A live floating box body on a layer; without a velocity it stays where it is put.
    RigidBody& body(const std::string& name, const Vector3& position, int layer, const Vector3& size = {0.5f, 0.5f, 0.5f}) {
        SceneObject& object = place(name, position);
        object.setLayer(layer);
        box(object, size, false);
        RigidBody& rb = object.addComponent<RigidBody>();
        rb.setUseGravity(false);
        return rb;
    }
};

// ---- Smash car ----------------------------------------------------------------------------------

class SmeshCarTest : public ObstacleTest {
protected:
    // A parked car with a 2 m trigger volume at `position`, and `tireCount` tires under it.
    SmeshCar& parkedCar(const Vector3& position, int tireCount) {
        // Position, volume and parts are all set before wake(), which hides the wreck and the
        // burst and looks up the player. A player meant to be found must therefore be in the scene
        // before this is called.
        SmeshCar& car = build<SmeshCar>("SmeshCar");
        SceneObject& root = car.object();
        root.transform().setPosition(position);
        box(root, {2, 2, 2}, true);
        car.carBodyNormal = &part("Normal", &root);
        car.carBodySmeshed = &part("Smeshed", &root);
        car.smeshParticle = &part("Burst", &root, {0, 1, 0});
        for (int i = 0; i < tireCount; ++i)
            car.carTires.emplace_back(&part("Tire" + std::to_string(i), &root, {i < 2 ? -1.0f : 1.0f, 0, 0}));
        wake(car);
        return car;
    }

    // The player's car: a floating body on layer 8 with its controller.
    PlayerController& playerCar(const Vector3& position) {
        RigidBody& rb = body("Player", position, kCarLayer);
        return rb.object().addComponent<PlayerController>();
    }
};

TEST_F(SmeshCarTest, HidesTheWreckUntilHitAndFindsThePlayer) {
    // At 20 m and without speed the player stays out of the volume, so everything checked below
    // comes from waking alone. No playerController was assigned by hand: the car found it.
    PlayerController& player = playerCar({0, 0, -20});
    SmeshCar& car = parkedCar({0, 0, 0}, 4);
    EXPECT_FALSE(car.carBodySmeshed->activeSelf());
    EXPECT_FALSE(car.smeshParticle->activeSelf());
    EXPECT_TRUE(car.carBodyNormal->activeSelf());
    EXPECT_EQ(car.playerController.get(), &player);
}

TEST_F(SmeshCarTest, BurstsOnceAndShovesThePlayerOnce) {
    PlayerController& player = playerCar({0, 0, -4});
    RigidBody& playerBody = *player.object().getComponent<RigidBody>();
    SmeshCar& car = parkedCar({0, 0, 0}, 4);
    playerBody.setVelocity({0, 0, 10});

    // The player's front face starts at z = -3.75 and the volume begins at z = -1. The 2.75 m
    // between them take 0.275 s at 10 m/s, so half a second covers the hit.
    engine.runSeconds(0.5f);
    ASSERT_TRUE(car.isDestroyed);
    // The shove adds 30 to the 10 m/s, and velocityMultiplier drops by 1.25 from its initial 40. A
    // second burst during the same pass would push both values off these marks.
    EXPECT_NEAR(playerBody.velocity().z, 40.0f, kTolerance);
    EXPECT_NEAR(player.velocityMultiplier, 38.75f, kTolerance);
    EXPECT_FALSE(car.carBodyNormal->activeSelf());
    EXPECT_TRUE(car.carBodySmeshed->activeSelf());
    EXPECT_TRUE(car.smeshParticle->activeSelf());
    EXPECT_EQ(car.smeshParticle->transform().parent(), nullptr);
    EXPECT_NEAR(car.smeshParticle->transform().position().y, 1.0f, kTolerance);

    // Driven through the same car again: no second shove.
    playerBody.MovePosition({0, 0, -4});
    playerBody.setVelocity({0, 0, 10});
    // One second at 10 m/s carries the player from z = -4 to about z = 6, right through the volume
    // that ends at z = 1. The unchanged speed and multiplier show that the wreck gives nothing
    // more.
    engine.runSeconds(1.0f);
    EXPECT_GT(playerBody.transform().position().z, 2.0f);
    EXPECT_NEAR(playerBody.velocity().z, 10.0f, kTolerance);
    EXPECT_NEAR(player.velocityMultiplier, 38.75f, kTolerance);
}

TEST_F(SmeshCarTest, IgnoresEverythingButThePlayersCar) {
    PlayerController& player = playerCar({0, 0, -20});
    SmeshCar& car = parkedCar({0, 0, 0}, 4);
    for (int layer : {0, 9, 14, 15, 18})
        body("Other" + std::to_string(layer), {0, 0, 0}, layer);

    engine.runFrames(5);
    EXPECT_FALSE(car.isDestroyed);
    EXPECT_TRUE(car.carBodyNormal->activeSelf());
    for (const Ref<SceneObject>& tire : car.carTires)
        EXPECT_NE(tire->transform().parent(), nullptr);
    EXPECT_NEAR(player.velocityMultiplier, 40.0f, kTolerance);
}

TEST_F(SmeshCarTest, ThrowsTwoOrThreeTiresPickedFromAllFour) {
    // Many parked cars, each with the player's car already inside its volume.
    constexpr int kCars = 40;
    std::vector<SmeshCar*> cars;
    for (int i = 0; i < kCars; ++i) {
        // The cars stand 20 m apart and a volume reaches only 1 m to each side, so a parked car
        // meets its own player and no neighbour's.
        const Vector3 at{20.0f * i, 0, 0};
        playerCar(at);
        cars.push_back(&parkedCar(at, 4));
    }
    engine.runFrames(6);

    std::set<int> everThrown;
    std::set<size_t> thrownCounts;
    // Top x speed among the thrown tires. A kick of 6000 on 200 kg gives 30 m/s at once, while the
    // same amount as a force over a step of, say, 0.02 s gives only 0.6. The limit of 15 used
    // below separates the two.
    float fastest = 0;
    for (SmeshCar* car : cars) {
        ASSERT_TRUE(car->isDestroyed);
        size_t thrown = 0;
        for (size_t t = 0; t < car->carTires.size(); ++t) {
            SceneObject& tire = *car->carTires[t];
            if (tire.transform().parent() == &car->transform()) {
                EXPECT_EQ(tire.getComponent<RigidBody>(), nullptr);
                continue;
            }
            ++thrown;
            everThrown.insert(static_cast<int>(t));
            EXPECT_EQ(tire.transform().parent(), nullptr);
            const RigidBody* rb = tire.getComponent<RigidBody>();
            ASSERT_NE(rb, nullptr);
            // One pick adds up to 6000 / 200 = 30 m/s on an axis, so three picks landing on the
            // same tire add up to 90. Only x and z are held to that limit, because gravity also
            // works on y.
            EXPECT_FLOAT_EQ(rb->mass(), 200.0f);
            EXPECT_TRUE(rb->useGravity());
            // Each pick gives at most 3000 x 2 per axis on 200 kg; one tire may take all three.
            EXPECT_LE(std::abs(rb->velocity().x), 90.0f);
            EXPECT_LE(std::abs(rb->velocity().z), 90.0f);
            fastest = std::max(fastest, std::abs(rb->velocity().x));
        }
        thrownCounts.insert(thrown);
    }
    // At least 40 random picks go over four tires. If each tire is equally likely, the chance that
    // one is never picked is at most about 4 x 0.75^40, or 1 in 25,000.
    EXPECT_EQ(everThrown, (std::set<int>{0, 1, 2, 3}));
    // Repeats allowed, so 1 to 3 distinct tires; never all four.
    for (size_t count : thrownCounts) {
        EXPECT_GE(count, 1u);
        EXPECT_LE(count, 3u);
    }
    EXPECT_TRUE(thrownCounts.contains(3));
    // The impulses are whole kicks, not a force spread over a step.
    EXPECT_GT(fastest, 15.0f);
}

TEST_F(SmeshCarTest, AnUnfinishedCarStillBurstsWithoutCrashing) {
    SmeshCar& car = build<SmeshCar>("Bare");
    box(car.object(), {2, 2, 2}, true);
    // A null tire, no body, no wreck, no particle and a hitter without a controller: the burst has
    // to get past each of these and still mark the car destroyed.
    car.carTires.emplace_back(nullptr);
    wake(car);
    body("Player", {0, 0, 0}, kCarLayer);

    engine.runFrames(5);
    EXPECT_TRUE(car.isDestroyed);
}

// ---- Speed breaker ------------------------------------------------------------------------------

struct SpeedBreakerCase {
    const char* name;
    int layer;
    bool moves;
};

class SpeedBreakerTest : public ObstacleTest, public testing::WithParamInterface<SpeedBreakerCase> {};

TEST_P(SpeedBreakerTest, PlacesTheHiddenEffectUnderTheCar) {
    const SpeedBreakerCase& c = GetParam();
    SpeedBreaker& breaker = build<SpeedBreaker>("Breaker");
    breaker.transform().setPosition({5, 1, 20});
    box(breaker.object(), {6, 1, 1}, true);
    SceneObject& effect = part("Dust", nullptr, {0, 0, 0});
    // The effect has no parent, so waking the breaker would not reach it. Woken first, it is
    // active until the breaker's own start-up hides it.
    engine.wake(effect);
    breaker.scaledownParticle = &effect;
    wake(breaker);
    EXPECT_FALSE(effect.activeSelf());

    body("Car", {6.5f, 1.2f, 19.8f}, c.layer);
    engine.runFrames(5);

    // x comes from the car, y and z from the breaker: a car at (6.5, 1.2, 19.8) on a breaker at
    // (5, 1, 20) puts the effect at (6.5, 1, 20). For other layers it stays where it was made, at
    // the origin.
    const Vector3 expected = c.moves ? Vector3{6.5f, 1, 20} : Vector3{0, 0, 0};
    EXPECT_NEAR(effect.transform().position().x, expected.x, kTolerance);
    EXPECT_NEAR(effect.transform().position().y, expected.y, kTolerance);
    EXPECT_NEAR(effect.transform().position().z, expected.z, kTolerance);
    EXPECT_FALSE(effect.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Layers, SpeedBreakerTest,
                         testing::Values(SpeedBreakerCase{"PlayersCar", 8, true},
                                         SpeedBreakerCase{"Girl", 9, false},
                                         SpeedBreakerCase{"Obstacle", 15, false}),
                         [](const testing::TestParamInfo<SpeedBreakerCase>& info) { return std::string(info.param.name); });

// ---- Log bundle ---------------------------------------------------------------------------------

struct LogBundleCase {
    const char* name;
    int layer;
    bool triggerVolume;  // the bundle's own collider: a volume, or solid (contact)
    bool bursts;
};

class LogBundleTest : public ObstacleTest, public testing::WithParamInterface<LogBundleCase> {
protected:
    // A bundle at the origin: its own 6 m collider, two balance colliders and two logs either
    // side of the middle.
    LogBundle& bundle(bool triggerVolume) {
        LogBundle& bundle = build<LogBundle>("Bundle");
        SceneObject& root = bundle.object();
        box(root, {6, 2, 6}, triggerVolume);
        bundle.logMass = 3;
        bundle.explotionPower = 30;
        bundle.explotionRadius = 50;
        bundle.logMaterial = &material;
        SceneObject& balance1 = part("Balance1", &root, {0, -5, 0});
        SceneObject& balance2 = part("Balance2", &root, {0, -7, 0});
        box(balance1, {1, 1, 1}, false);
        box(balance2, {1, 1, 1}, false);
        bundle.balanceCollider_1 = &balance1;
        bundle.balanceCollider_2 = &balance2;
        for (float x : {-2.0f, 2.0f}) {
            SceneObject& log = part(x < 0 ? "LogLeft" : "LogRight", &root, {x, 3, 0});
            box(log, {0.5f, 0.5f, 2}, false);
            bundle.logCollection.emplace_back(&log);
        }
        wake(bundle);
        return bundle;
    }

    PhysicsMaterial& material = engine.assets().create<PhysicsMaterial>("Bark");
};

TEST_P(LogBundleTest, BurstsForTheCarAndThrownObstaclesOnly) {
    const LogBundleCase& c = GetParam();
    LogBundle& logs = bundle(c.triggerVolume);
    // Inside the volume, or resting on the solid bundle's top face.
    const Vector3 hitter = c.triggerVolume ? Vector3{0, 0, -2.5f} : Vector3{0, 1.2f, -2.5f};
    RigidBody& other = body("Hitter", hitter, c.layer);
    // The solid bundle's top is at y = 1 and the hitter's underside at 0.95, so with gravity on
    // they touch from the start. Inside a volume there is nothing to rest on, so there the hitter
    // floats.
    other.setUseGravity(!c.triggerVolume);

    engine.runFrames(6);

    Collider* own = logs.object().getComponent<Collider>();
    EXPECT_EQ(own->enabled(), !c.bursts);
    EXPECT_EQ(logs.balanceCollider_1->activeSelf(), !c.bursts);
    EXPECT_EQ(logs.balanceCollider_2->activeSelf(), !c.bursts);
    for (const Ref<SceneObject>& log : logs.logCollection) {
        const RigidBody* rb = log->getComponent<RigidBody>();
        if (!c.bursts) {
            EXPECT_EQ(rb, nullptr);
            EXPECT_EQ(log->transform().parent(), &logs.transform());
            EXPECT_EQ(log->getComponent<Collider>()->material(), nullptr);
            continue;
        }
        EXPECT_EQ(log->transform().parent(), nullptr);
        ASSERT_NE(rb, nullptr);
        EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
        EXPECT_EQ(log->getComponent<Collider>()->material(), &material);
        // Blown away from the hitter, up and outwards.
        const float side = log->transform().position().x > 0 ? 1.0f : -1.0f;
        // Seen from a hitter at z = -2.5, the logs lie 2 m to the left and right and 2.5 m further
        // along z. Both therefore fly towards +z, while the sign of x follows the side a log is
        // on.
        EXPECT_GT(rb->velocity().x * side, 0.5f);
        EXPECT_GT(rb->velocity().z, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, LogBundleTest,
    testing::Values(LogBundleCase{"CarInVolume", 8, true, true}, LogBundleCase{"CarOnContact", 8, false, true},
                    LogBundleCase{"ThrownLogInVolume", 15, true, true},
                    LogBundleCase{"ThrownLogOnContact", 15, false, true},
                    LogBundleCase{"Layer18InVolume", 18, true, true},
                    LogBundleCase{"OtherObstacleInVolume", 14, true, false},
                    LogBundleCase{"GirlOnContact", 9, false, false},
                    LogBundleCase{"DefaultLayerInVolume", 0, true, false}),
    [](const testing::TestParamInfo<LogBundleCase>& info) { return std::string(info.param.name); });

// ---- Single log ---------------------------------------------------------------------------------

class FullLogTest : public ObstacleTest {
protected:
    // A log with its own 2 m trigger at the origin and a 1 m cube body far above it; mass 6 gives
    // the cube an inertia of 1 about every axis, so one step of torque T turns it at T x step.
    FullLog& log(bool bodyAlreadyThere) {
        // A cube of side 1 has an inertia of mass x (1 + 1) / 12, which is 1 for mass 6. It hangs
        // 20 m up, out of reach of the trigger and of whatever enters it.
        FullLog& log = build<FullLog>("FullLog");
        box(log.object(), {2, 2, 2}, true);
        SceneObject& cube = part("LogBody", &log.object(), {0, 20, 0});
        log.bodyCollider = &box(cube, {1, 1, 1}, false);
        if (bodyAlreadyThere) {
            RigidBody& rb = cube.addComponent<RigidBody>();
            // Without angular drag or gravity, the spin and speed given by the hit are still the
            // same some frames later and can be compared directly.
            rb.setAngularDrag(0);
            rb.setUseGravity(false);
        }
        log.logBody = &cube;
        log.hitVelocity = {1, 2, 3};
        log.mass = 6;
        wake(log);
        return log;
    }

    static Collider& ownTrigger(FullLog& log) { return *log.object().getComponent<Collider>(); }
};

TEST_F(FullLogTest, KnockedSpinningByWholeNumberTorques) {
    FullLog& spun = log(true);
    EXPECT_FALSE(spun.bodyCollider->enabled());
    body("Car", {0, 0, 0}, kCarLayer);

    engine.runFrames(6);

    EXPECT_FALSE(ownTrigger(spun).enabled());
    EXPECT_TRUE(spun.bodyCollider->enabled());
    const RigidBody& rb = *spun.logBody->getComponent<RigidBody>();
    EXPECT_FLOAT_EQ(rb.mass(), 6.0f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, kTolerance);
    EXPECT_NEAR(rb.velocity().y, 2.0f, kTolerance);
    EXPECT_NEAR(rb.velocity().z, 3.0f, kTolerance);

    // With an inertia of 1, spin divided by the step gives the torque back: at a step of 0.02 s a
    // torque of 250 leaves 5 rad/s, and 5 / 0.02 is 250 again. Each axis must be a whole number
    // from -1000 to 999; the 0.05 allows for float rounding.
    const Vector3 torque = rb.angularVelocity() / engine.time().fixedDeltaTime;
    EXPECT_GT(torque.length(), 1.0f);
    for (float component : {torque.x, torque.y, torque.z}) {
        EXPECT_NEAR(component, std::round(component), 0.05f);
        EXPECT_GE(std::round(component), -1000.0f);
        EXPECT_LE(std::round(component), 999.0f);
    }
}

TEST_F(FullLogTest, AddsABodyWhenTheLogHasNone) {
    FullLog& spun = log(false);
    body("Car", {0, 0, 0}, kCarLayer);
    engine.runFrames(3);

    const RigidBody* rb = spun.logBody->getComponent<RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass(), 6.0f);
    // y is left out: this body was added by the hit and not set to float by the fixture, so its
    // vertical speed need not stay at 2.
    EXPECT_NEAR(rb->velocity().x, 1.0f, kTolerance);
    EXPECT_NEAR(rb->velocity().z, 3.0f, kTolerance);
    EXPECT_GT(rb->angularVelocity().length(), 0.0f);
    EXPECT_FALSE(ownTrigger(spun).enabled());
}

TEST_F(FullLogTest, OtherLayersLeaveItLying) {
    FullLog& lying = log(false);
    for (int layer : {0, 9, 14, 15, 18})
        body("Other" + std::to_string(layer), {0, 0, 0}, layer);
    engine.runFrames(5);

    EXPECT_EQ(lying.logBody->getComponent<RigidBody>(), nullptr);
    EXPECT_TRUE(ownTrigger(lying).enabled());
    EXPECT_FALSE(lying.bodyCollider->enabled());
}

// ---- Finish gate --------------------------------------------------------------------------------

class FinishGateTest : public ObstacleTest {
protected:
    // The gate at the origin, the level's game manager and chase camera, and the hidden effect.
    FinishGate& gate() {
        // The manager and the camera are placed before the gate wakes and are not handed to it;
        // the gate reaches both by itself. The effect is switched off by hand further down, so
        // finding it on later is the gate's doing.
        manager = &place("GameManager", {}).addComponent<GameManager>();
        SceneObject& cameraObject = place("Camera", {0, 5, -10});
        camera = &cameraObject.addComponent<CameraSmoothFollow>();
        camera->target = &place("Car", {});

        FinishGate& gate = build<FinishGate>("Finish");
        box(gate.object(), {4, 4, 1}, true);
        SceneObject& effect = part("FinishVFX", &gate.object());
        effect.setActive(false);
        gate.finish_VFX = &effect;
        wake(gate);
        return gate;
    }

    std::vector<HapticKind> pulses() {
        std::vector<HapticKind> kinds;
        for (const HapticPulse& pulse : engine.haptics().pulses())
            kinds.push_back(pulse.kind);
        return kinds;
    }

    // This and the camera stay null until gate() is called, so a test that builds a bare gate must
    // not use them.
    GameManager* manager = nullptr;
    CameraSmoothFollow* camera = nullptr;
};

TEST_F(FinishGateTest, TheCarCompletesTheLevelOnce) {
    FinishGate& finish = gate();
    // Two of the car's colliders entering in the same step, then a third later.
    body("CarBody", {-1, 0, 0}, kCarLayer);
    body("CarTrigger", {1, 0, 0}, kCarLayer);
    engine.runFrames(3);
    // The late box has 2.25 m to go to the gate's near side at z = -0.5, which takes 0.225 s at 10
    // m/s, and passes between the first two boxes. The exact pulse list below shows that it adds
    // nothing.
    RigidBody& late = body("Late", {0, 0, -3}, kCarLayer);
    late.setVelocity({0, 0, 10});
    engine.runSeconds(1.0f);

    EXPECT_EQ(pulses(), (std::vector<HapticKind>{HapticKind::Light, HapticKind::Success}));
    EXPECT_FALSE(finish.object().getComponent<Collider>()->enabled());
    EXPECT_TRUE(finish.finish_VFX->activeSelf());
    EXPECT_FALSE(camera->isEnableFollow);
    EXPECT_EQ(manager->currentGameState, GameManager::GameState::level_complete);
}

TEST_F(FinishGateTest, AnythingElsePassesThrough) {
    FinishGate& finish = gate();
    for (int layer : {0, 9, 14, 15, 18})
        body("Other" + std::to_string(layer), {0, 0, 0}, layer);
    engine.runFrames(5);

    EXPECT_TRUE(pulses().empty());
    EXPECT_TRUE(finish.object().getComponent<Collider>()->enabled());
    EXPECT_FALSE(finish.finish_VFX->activeSelf());
    EXPECT_TRUE(camera->isEnableFollow);
    EXPECT_EQ(manager->currentGameState, GameManager::GameState::game_idle);
}

TEST_F(FinishGateTest, ABareGateStillGivesItsPulses) {
    // No effect is set and the scene holds no manager or camera, so the pulses and the
    // switched-off collider must not depend on any of them.
    FinishGate& finish = build<FinishGate>("BareFinish");
    box(finish.object(), {4, 4, 1}, true);
    wake(finish);
    body("Car", {0, 0, 0}, kCarLayer);
    engine.runFrames(3);

    EXPECT_EQ(pulses(), (std::vector<HapticKind>{HapticKind::Light, HapticKind::Success}));
    EXPECT_FALSE(finish.object().getComponent<Collider>()->enabled());
}

} // namespace
} // namespace seaside::game::test
