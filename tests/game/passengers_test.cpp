/*
 * Checks the girl passenger and the ragdoll pool from outside, through their public fields, the
 * components they switch and the record of animator triggers. A girl is assembled dormant with
 * body, dress, skeleton and counter, adjusted by a callback and then woken, which is when she
 * hides her extras and gathers her bones. After that most animation states set a trigger each
 * frame, until Trigger_SittingAnimation ends this, and EnableRegdoll hands the figure to physics.
 * The pool tests wake a pool that clones its template, then call EnableSingleRagdoll repeatedly to
 * follow the clones through dropping and recall.
 */
#include "game/passengers/BeachGirlController.h"
#include "game/passengers/RagdollController.h"
#include "game_fixture.h"
#include "platform/services/animator.h"
#include "platform/services/haptics.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/text.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace seaside::game::test {
namespace {

using AnimationType = BeachGirlController::AnimationType;
using DressType = BeachGirlController::DressType;




// A girl as the levels author her: body, dress, ragdoll skeleton, effect and counter.
struct Girl {
    BeachGirlController* controller = nullptr;
    SceneObject* object = nullptr;
    SceneObject* model = nullptr;   // first child: the skinned body
    SceneObject* counter = nullptr; // the floating counter
    Animator* animator = nullptr;
    RigidBody* body = nullptr;
    BoxCollider* collider = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
    MeshRenderer* dress = nullptr;
    Text* label = nullptr;
    SceneObject* vfx = nullptr;
    std::vector<RigidBody*> activeBones; // the skeleton root, then the active bones below it
    std::vector<BoxCollider*> activeBoneColliders;
    RigidBody* inactiveBone = nullptr; // a bone on a hidden object
};

class PassengersTest : public GameTest {
protected:
    PassengersTest() {
        red = &engine.assets().create<Material>("dress_red");
        blue = &engine.assets().create<Material>("dress_blue");
        authored = &engine.assets().create<Material>("authored");
    }

    SceneObject& child(const std::string& name, SceneObject& parent) {
        SceneObject& o = engine.createDormant(name, &scene);
        o.transform().setParent(&parent.transform(), false);
        return o;
    }

    // `setUp` runs before the girl wakes, so her creation sees the authored values.
    template <class SetUp> Girl makeGirl(SetUp setUp) {
        Girl g;
        g.controller = &build<BeachGirlController>("Girl");
        g.object = &g.controller->object();
        g.animator = &g.object->addComponent<Animator>();
        g.body = &g.object->addComponent<RigidBody>();
        g.body->setUseGravity(false);
        g.collider = &g.object->addComponent<BoxCollider>();

        g.model = &child("Model", *g.object);
        // Set off-centre, so that a test can see the model being moved to zero when she sits down.
        g.model->transform().setLocalPosition({0.0f, 0.3f, 0.2f});
        g.skin = &g.model->addComponent<SkinnedMeshRenderer>();
        SceneObject& dressObject = child("Dress", *g.object);
        g.dress = &dressObject.addComponent<MeshRenderer>();
        g.dress->setMaterial(authored);

        // Regdoll > Spine > Head, and a hidden Arm that must not be collected.
        SceneObject* parent = &child("Regdoll", *g.object);
        // The empty name stands for the root itself, which exists already; Spine is then made
        // under it and Head under Spine. activeBones thus holds root, Spine, Head, the same
        // parents-first order in which the controller's lists are expected.
        for (const char* bone : {"", "Spine", "Head"}) {
            SceneObject& b = bone[0] ? child(bone, *parent) : *parent;
            g.activeBones.push_back(&b.addComponent<RigidBody>());
            g.activeBoneColliders.push_back(&b.addComponent<BoxCollider>());
            parent = &b;
        }
        SceneObject& regdoll = g.activeBones.front()->object();
        SceneObject& arm = child("Arm", regdoll);
        g.inactiveBone = &arm.addComponent<RigidBody>();
        arm.addComponent<BoxCollider>();
        // Hidden before the girl wakes, because the bones are gathered at that moment and only the
        // active ones are taken.
        arm.setActive(false);

        g.vfx = &child("VFX", *g.object);
        g.counter = &child("Counter", *g.object);
        g.label = &child("Label", *g.counter).addComponent<Text>();

        BeachGirlController& c = *g.controller;
        c.animator = g.animator;
        c.meshRenderer = g.skin;
        c.rigidbody = g.body;
        c.renderer = g.dress;
        c.dress_red = red;
        c.dress_blue = blue;
        c.regdollRoot = &regdoll;
        c.spawn_VFX = g.vfx;
        c.counterCanvas = g.counter;
        c.counterText = g.label;
        // Runs after the references are filled in, so a test can also take one away again, as the
        // walker without a body does.
        setUp(g);
        wake(c);
        return g;
    }
    Girl makeGirl() {
        return makeGirl([](Girl&) {});
    }

    // How many times the girl's animator set the trigger since the record was last cleared.
    int64_t timesSet(const std::string& trigger) {
        // Entries are matched by object name and makeGirl gives every girl the same one, so with
        // several girls in one test their counts would add up.
        int64_t count = 0;
        for (const AnimationRecord::Entry& e : engine.animations().entries())
            if (e.object == "Girl" && e.trigger == trigger && e.set) ++count;
        return count;
    }
    std::vector<std::string> resets() {
        std::vector<std::string> names;
        for (const AnimationRecord::Entry& e : engine.animations().entries())
            if (e.object == "Girl" && !e.set) names.push_back(e.trigger);
        return names;
    }

    Material* red = nullptr;
    Material* blue = nullptr;
    Material* authored = nullptr;
};

// Compared as a whole list, so order and number both matter. Trigger_Run and
// Trigger_SittingAnimation clear the same six. Since anim_run is one of them, a run has to do its
// clearing before it sets its own trigger, or the trigger would be lost.
const std::vector<std::string> kClearedTriggers = {"Walk_1",     "Walk_2",    "Walk_3",
                                                   "anim_dance", "anim_idle", "anim_run"};

// ---- Creation -----------------------------------------------------------------------------------

struct DressCase {
    const char* name;
    DressType dress;
    bool materialMissing;
    const char* expectedMaterial;
};

class PassengersDress : public PassengersTest, public testing::WithParamInterface<DressCase> {};

TEST_P(PassengersDress, WearsTheMaterialOfHerDressType) {
    const DressCase& c = GetParam();
    Girl g = makeGirl([&](Girl& girl) {
        girl.controller->currentDress = c.dress;
        if (c.materialMissing) girl.controller->dress_red = girl.controller->dress_blue = nullptr;
    });
    ASSERT_NE(g.dress->material(), nullptr);
    EXPECT_EQ(g.dress->material()->name(), c.expectedMaterial);
}

INSTANTIATE_TEST_SUITE_P(Cases, PassengersDress,
                         testing::Values(DressCase{"GreenWearsRed", DressType::Green, false, "dress_red"},
                                         DressCase{"BlueWearsBlue", DressType::Blue, false, "dress_blue"},
                                         // An absent material leaves the authored one on.
                                         DressCase{"MissingMaterialKeepsAuthored", DressType::Blue, true,
                                                   "authored"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PassengersTest, CreationHidesTheExtrasAndSwitchesTheRagdollOff) {
    Girl g = makeGirl([](Girl& girl) {
        // Authored the other way round, so creation has to set every switch itself.
        girl.collider->setEnabled(false);
        girl.animator->setEnabled(false);
        for (RigidBody* bone : girl.activeBones)
            bone->setIsKinematic(false);
    });

    EXPECT_FALSE(g.counter->activeSelf());
    EXPECT_FALSE(g.vfx->activeSelf());
    EXPECT_TRUE(g.collider->enabled());
    EXPECT_TRUE(g.animator->enabled());

    // The skeleton root and the active bones, in tree order; the hidden arm is left out.
    std::vector<RigidBody*> bodies;
    for (const Ref<RigidBody>& body : g.controller->rigidbodyList)
        bodies.push_back(body.get());
    EXPECT_EQ(bodies, g.activeBones);
    std::vector<Collider*> colliders;
    for (const Ref<Collider>& collider : g.controller->collidersList)
        colliders.push_back(collider.get());
    EXPECT_EQ(colliders, std::vector<Collider*>(g.activeBoneColliders.begin(), g.activeBoneColliders.end()));

    for (RigidBody* bone : g.activeBones)
        EXPECT_TRUE(bone->isKinematic());
    for (BoxCollider* bone : g.activeBoneColliders)
        EXPECT_FALSE(bone->enabled());
}

TEST_F(PassengersTest, AGirlWithoutReferencesIsCreatedAndRunsWithoutFault) {
    BeachGirlController& bare = build<BeachGirlController>("Girl");
    bare.currentAnimation = AnimationType::Walk_1;
    wake(bare);
    engine.runFrames(3);
    // Sitting turns following off and Trigger_Run turns it on again, which is why
    // enableFollowingPlayer is true at the end. With no references set, each of these calls has to
    // skip the parts it lacks.
    bare.Trigger_SittingAnimation(2, bare.object(), bare.object());
    bare.Trigger_Run();
    bare.EnableRegdoll();
    bare.EnableCounterText();
    engine.runFrames(60);
    EXPECT_TRUE(bare.rigidbodyList.empty());
    EXPECT_TRUE(bare.enableFollowingPlayer);
}

// ---- Per-frame animation ------------------------------------------------------------------------

struct FrameCase {
    const char* name;
    AnimationType animation;
    const char* trigger; // null: none is set
};

class PassengersFrame : public PassengersTest, public testing::WithParamInterface<FrameCase> {};

TEST_P(PassengersFrame, SetsTheTriggerOfHerAnimationEveryFrame) {
    const FrameCase& c = GetParam();
    Girl g = makeGirl([&](Girl& girl) { girl.controller->currentAnimation = c.animation; });
    // Four frames give four sets: the trigger is set again each frame, not just when the animation
    // changes. The animator still lists it once, with no other trigger beside it.
    engine.runFrames(4);
    if (c.trigger) {
        EXPECT_EQ(timesSet(c.trigger), 4);
        EXPECT_EQ(g.animator->setTriggers(), std::vector<std::string>{c.trigger});
    } else {
        EXPECT_TRUE(g.animator->setTriggers().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PassengersFrame,
                         testing::Values(FrameCase{"Idle", AnimationType::Idle, "anim_idle"},
                                         FrameCase{"Walk_1", AnimationType::Walk_1, "anim_walk_1"},
                                         FrameCase{"Walk_2", AnimationType::Walk_2, "anim_walk_2"},
                                         FrameCase{"Walk_3", AnimationType::Walk_3, "anim_walk_3"},
                                         FrameCase{"Dance", AnimationType::Dance, "anim_dance"},
                                         FrameCase{"Running", AnimationType::Running, nullptr},
                                         FrameCase{"Sitting", AnimationType::Sitting, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PassengersTest, WalkingMovesHerForwardAtWalkSpeed) {
    Girl g = makeGirl([](Girl& girl) {
        girl.controller->currentAnimation = AnimationType::Walk_2;
        girl.controller->walkSpeed = 2.0f;
        // A yaw of 90 degrees turns forward from +z to +x, so a walk speed of 2 shows up as the
        // velocity (2, 0, 0).
        girl.object->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    });
    engine.frame(kFrame);
    expectNear(g.body->velocity(), {2.0f, 0.0f, 0.0f});

    // One second at 2 m/s gives 2 m. The tolerance of 0.1 leaves room for the frame already run
    // above and for uneven steps.
    engine.runSeconds(1.0f);
    const Vector3 position = g.object->transform().position();
    EXPECT_NEAR(position.x, 2.0f, 0.1f);
    EXPECT_NEAR(position.z, 0.0f, kTolerance);
}

TEST_F(PassengersTest, AWalkerWithoutBodyNeitherAnimatesNorMoves) {
    Girl g = makeGirl([](Girl& girl) {
        girl.controller->currentAnimation = AnimationType::Walk_1;
        girl.controller->walkSpeed = 3.0f;
        // Only the controller's reference is cleared; the object still has its body. Without the
        // reference the whole walking step is skipped, trigger included.
        girl.controller->rigidbody = nullptr;
    });
    engine.runFrames(10);
    EXPECT_TRUE(g.animator->setTriggers().empty());
    expectNear(g.object->transform().position(), Vector3::zero());
}

TEST_F(PassengersTest, RunningInTheCrowdKeepsTheStartingTriggerComing) {
    Girl g = makeGirl([](Girl& girl) { girl.controller->currentAnimation = AnimationType::Dance; });
    engine.frame(kFrame);
    // One frame of dancing has gone by; emptying the record now means the resets and sets counted
    // below come from Trigger_Run and the frames after it.
    engine.animations().clear();

    g.controller->Trigger_Run();
    EXPECT_EQ(resets(), kClearedTriggers);
    EXPECT_TRUE(g.controller->enableFollowingPlayer);
    EXPECT_EQ(g.controller->currentAnimation, AnimationType::Dance);
    // anim_run was among the six just cleared, so finding it set shows that the set comes after
    // the clearing. currentAnimation is still Dance, which is why the next three frames add three
    // more anim_dance.
    EXPECT_TRUE(g.animator->isTriggerSet("anim_run"));

    engine.runFrames(3);
    EXPECT_EQ(timesSet("anim_dance"), 3);
}

// ---- Seat pose ----------------------------------------------------------------------------------

struct SeatCase {
    int32_t seat;
    const char* trigger;
    Vector3 position;
    Vector3 eulerAngles;
};

class PassengersSeat : public PassengersTest, public testing::WithParamInterface<SeatCase> {};

TEST_P(PassengersSeat, TakesThePoseOfHerSeat) {
    const SeatCase& c = GetParam();
    Girl g = makeGirl();
    // Running first leaves anim_run set and following on, so the checks below show that sitting
    // undoes both. The record is then emptied to keep the resets of the run out of the comparison.
    g.controller->Trigger_Run();
    engine.animations().clear();

    g.controller->Trigger_SittingAnimation(c.seat, *g.object, *g.model);

    EXPECT_EQ(resets(), kClearedTriggers);
    EXPECT_EQ(g.animator->setTriggers(), std::vector<std::string>{c.trigger});
    expectNear(g.object->transform().localPosition(), c.position);
    expectSameRotation(g.object->transform().localRotation(), Quaternion::euler(c.eulerAngles));

    EXPECT_FALSE(g.controller->enableFollowingPlayer);
    EXPECT_EQ(g.controller->currentAnimation, AnimationType::Sitting);
    EXPECT_TRUE(g.body->isKinematic());
    EXPECT_FALSE(g.skin->enabled());
    expectNear(g.model->transform().localPosition(), Vector3::zero());

    // Seated, she receives no per-frame trigger any more.
    engine.animations().clear();
    engine.runFrames(3);
    EXPECT_TRUE(engine.animations().entries().empty());
}

// Only the centre seat turns her, by a yaw of -5 degrees. The side seats are nearly mirrored but
// not quite: x is 1.4 on the right and -1.5 on the left.
INSTANTIATE_TEST_SUITE_P(
    Seats, PassengersSeat,
    testing::Values(SeatCase{0, "anim_sit_center", {0.0f, -1.0f, -1.5f}, {0.0f, -5.0f, 0.0f}},
                    SeatCase{1, "anim_sit_right", {1.4f, -0.75f, -1.0f}, {0.0f, 0.0f, 0.0f}},
                    SeatCase{2, "anim_sit_left", {-1.5f, -0.75f, -1.0f}, {0.0f, 0.0f, 0.0f}}));

TEST_F(PassengersTest, AnUnknownSeatHidesHerButLeavesThePose) {
    // Seats 0 to 2 have poses, so -1 and 3 lie just outside at either end. She is still hidden and
    // marked Sitting, but no trigger is set and she stays at (4, 0, 7).
    for (int32_t seat : {-1, 3}) {
        Girl g = makeGirl();
        g.object->transform().setPosition({4.0f, 0.0f, 7.0f});
        g.controller->Trigger_SittingAnimation(seat, *g.object, *g.model);
        EXPECT_TRUE(g.animator->setTriggers().empty()) << seat;
        expectNear(g.object->transform().localPosition(), {4.0f, 0.0f, 7.0f});
        EXPECT_FALSE(g.skin->enabled()) << seat;
        EXPECT_EQ(g.controller->currentAnimation, AnimationType::Sitting);
    }
}

TEST_F(PassengersTest, SeatedHerWholeFigureHidesAndTheRagdollShowsItAgain) {
    // A head drawn on a bone of the skeleton must not stick out through the car's sides.
    MeshRenderer* head = nullptr;
    // back() is the Head bone, two levels below the skeleton root, so hiding her has to reach
    // further than the root's direct children. The renderer is added before she wakes.
    Girl g = makeGirl([&](Girl& girl) { head = &girl.activeBones.back()->object().addComponent<MeshRenderer>(); });
    g.controller->Trigger_SittingAnimation(1, *g.object, *g.model);
    EXPECT_FALSE(g.skin->enabled());
    EXPECT_FALSE(head->enabled());
    EXPECT_TRUE(g.dress->enabled()) << "renderers off the skeleton are left alone";

    g.controller->EnableRegdoll();
    EXPECT_TRUE(g.skin->enabled());
    EXPECT_TRUE(head->enabled());
}

// ---- Ragdoll and counter ------------------------------------------------------------------------

TEST_F(PassengersTest, EnableRegdollThrowsTheBonesUpAtWholeNumberSpeeds) {
    Girl g = makeGirl();
    // Seated with the counter showing, she has a hidden skin, a kinematic body and an active
    // counter. The ragdoll has to reverse the first and the last, while the main body stays
    // kinematic and only the bones move freely.
    g.controller->Trigger_SittingAnimation(1, *g.object, *g.model);
    g.controller->EnableCounterText();

    g.controller->EnableRegdoll();

    EXPECT_FALSE(g.animator->enabled());
    EXPECT_TRUE(g.body->isKinematic());
    EXPECT_FALSE(g.collider->enabled());
    EXPECT_TRUE(g.skin->enabled());
    EXPECT_FALSE(g.counter->activeSelf());
    EXPECT_EQ(engine.haptics().count(HapticKind::Light), 1);
    for (BoxCollider* bone : g.activeBoneColliders)
        EXPECT_TRUE(bone->enabled());
    // The speeds are read before a frame runs, so gravity has not changed them yet and the launch
    // is still a whole number straight up.
    for (RigidBody* bone : g.activeBones) {
        EXPECT_FALSE(bone->isKinematic());
        const Vector3 v = bone->velocity();
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.y, std::round(v.y));
        EXPECT_GE(v.y, 7.0f);
        EXPECT_LE(v.y, 11.0f);
    }
    // The hidden bone was never collected, so it stays as authored.
    EXPECT_EQ(g.inactiveBone->velocity().y, 0.0f);
}

TEST_F(PassengersTest, LaunchSpeedsCoverSevenToElevenAndNothingElse) {
    std::set<float> speeds;
    // 40 girls with three bones each give 120 speeds for five possible values, so one left out by
    // chance is very unlikely. Comparing whole sets also rules out any speed besides those five.
    for (int i = 0; i < 40; ++i) {
        Girl g = makeGirl();
        g.controller->EnableRegdoll();
        for (RigidBody* bone : g.activeBones)
            speeds.insert(bone->velocity().y);
    }
    EXPECT_EQ(speeds, (std::set<float>{7.0f, 8.0f, 9.0f, 10.0f, 11.0f}));
}

TEST_F(PassengersTest, CounterRisesThenFades) {
    Girl g = makeGirl();
    g.label->color.a = 1.0f;
    g.controller->EnableCounterText();
    EXPECT_TRUE(g.counter->activeSelf());

    // The rise is over after 0.5 s and the fade's wait counts from there, so the fade runs from
    // 0.75 s to 0.95 s. The later checks fall at 0.7 s (alpha still 1), 0.85 s (about half) and
    // 1.0 s (0).
    engine.runSeconds(0.5f);
    expectNear(g.counter->transform().localPosition(), {0.0f, 2.25f, 0.0f});
    EXPECT_EQ(g.label->color.a, 1.0f);

    // The fade waits a quarter of a second, then takes a fifth.
    engine.runSeconds(0.2f);
    EXPECT_EQ(g.label->color.a, 1.0f);
    engine.runSeconds(0.15f);
    EXPECT_GT(g.label->color.a, 0.0f);
    EXPECT_LT(g.label->color.a, 1.0f);
    engine.runSeconds(0.15f);
    EXPECT_EQ(g.label->color.a, 0.0f);
    EXPECT_TRUE(g.counter->activeSelf());
}

TEST_F(PassengersTest, CounterRiseOvershootsWithTheOutBackEase) {
    Girl g = makeGirl();
    g.controller->EnableCounterText();
    float highest = 0.0f;
    // The ease runs past 2.25 and then comes back, so the final position would not show it; the
    // highest point over all the frames does.
    for (int frame = 0; frame < 30; ++frame) {
        engine.frame(kFrame);
        highest = std::max(highest, g.counter->transform().localPosition().y);
    }
    EXPECT_GT(highest, 2.25f);
}

// ---- Ragdoll pool -------------------------------------------------------------------------------

class RagdollPoolTest : public GameTest {
protected:
    RagdollController& makePool(int32_t amount, const Vector3& position = {10.0f, 0.0f, 5.0f}) {
        RagdollController& pool = build<RagdollController>("Pool");
        // Position, template and amount are set before waking, since that is when the clones are
        // made.
        pool.transform().setPosition(position);
        pool.ragdollPrefeb = &ragdoll;
        pool.spawnAmount = amount;
        wake(pool);
        return pool;
    }

    SceneObject& ragdoll = engine.createTemplate("Ragdoll");
};

TEST_F(RagdollPoolTest, CreationClonesTheTemplateHiddenUnderThePool) {
    RagdollController& pool = makePool(3);
    EXPECT_EQ(RagdollController::Instance(), &pool);
    ASSERT_EQ(pool._ragdollList.size(), 3u);
    for (const Ref<SceneObject>& clone : pool._ragdollList) {
        ASSERT_TRUE(clone);
        EXPECT_EQ(clone->name(), "Ragdoll(Clone)");
        EXPECT_FALSE(clone->activeSelf());
        EXPECT_EQ(clone->transform().parent(), &pool.transform());
    }
    EXPECT_EQ(pool.enableIndex, 0);
}

TEST_F(RagdollPoolTest, APoolOfThreeDropsTwoThenRecallsAllThenStartsOver) {
    const Vector3 poolPosition{10.0f, 0.0f, 5.0f};
    RagdollController& pool = makePool(3, poolPosition);
    std::vector<SceneObject*> clones;
    for (const Ref<SceneObject>& clone : pool._ragdollList)
        clones.push_back(clone.get());

    // A dropped clone is shown, detached and at a whole-number offset from the pool, x from -2 to
    // 1 and z from -1 to 0. For a pool at (10, 0, 5) that means x from 8 to 11 and z at 4 or 5.
    auto expectDropped = [&](SceneObject& clone) {
        EXPECT_TRUE(clone.activeSelf());
        EXPECT_EQ(clone.transform().parent(), nullptr);
        // It kept the world position it had next to the pool.
        const Vector3 offset = clone.transform().position() - poolPosition;
        EXPECT_EQ(offset.x, std::round(offset.x));
        EXPECT_GE(offset.x, -2.0f);
        EXPECT_LE(offset.x, 1.0f);
        EXPECT_EQ(offset.y, 0.0f);
        EXPECT_EQ(offset.z, std::round(offset.z));
        EXPECT_GE(offset.z, -1.0f);
        EXPECT_LE(offset.z, 0.0f);
    };

    pool.EnableSingleRagdoll();
    pool.EnableSingleRagdoll();
    expectDropped(*clones[0]);
    expectDropped(*clones[1]);
    EXPECT_FALSE(clones[2]->activeSelf());
    EXPECT_EQ(pool.enableIndex, 2);

    // With the index on the last clone, a call drops nothing: it hides all the clones, puts them
    // back under the pool and sets the index to 0. In a pool of three, clones[2] therefore gets no
    // turn.
    pool.EnableSingleRagdoll();
    EXPECT_EQ(pool.enableIndex, 0);
    for (SceneObject* clone : clones) {
        EXPECT_FALSE(clone->activeSelf());
        EXPECT_EQ(clone->transform().parent(), &pool.transform());
        // A recalled clone lies at the world origin, not at the pool's (10, 0, 5). The next drop
        // gives it a new place beside the pool, as the last part of this test shows.
        expectNear(clone->transform().position(), Vector3::zero());
    }

    pool.EnableSingleRagdoll();
    expectDropped(*clones[0]);
    EXPECT_FALSE(clones[1]->activeSelf());
    EXPECT_EQ(pool.enableIndex, 1);
}

TEST_F(RagdollPoolTest, DropSpotsCoverTheWholeGrid) {
    RagdollController& pool = makePool(2, Vector3::zero());
    std::set<std::pair<float, float>> spots;
    for (int i = 0; i < 200; ++i) {
        // Fetched before the call, because the call moves enableIndex on.
        SceneObject& clone = *pool._ragdollList[pool.enableIndex];
        pool.EnableSingleRagdoll();
        // With two clones the calls alternate: one drops clone 0 and leaves the index at 1, the
        // next recalls and returns it to 0. So 200 calls give 100 drops over 4 x 2 = 8 spots, and
        // only the drops are noted.
        if (pool.enableIndex == 1)
            spots.insert({clone.transform().position().x, clone.transform().position().z});
    }
    std::set<std::pair<float, float>> grid;
    for (float x : {-2.0f, -1.0f, 0.0f, 1.0f})
        for (float z : {-1.0f, 0.0f})
            grid.insert({x, z});
    EXPECT_EQ(spots, grid);
}

TEST_F(RagdollPoolTest, AnEmptyPoolOrAMissingTemplateDropsNothing) {
    RagdollController& empty = makePool(0);
    empty.EnableSingleRagdoll();
    EXPECT_EQ(empty.enableIndex, 0);

    RagdollController& noTemplate = build<RagdollController>("Pool");
    noTemplate.spawnAmount = 3;
    wake(noTemplate);
    EXPECT_TRUE(noTemplate._ragdollList.empty());
    noTemplate.EnableSingleRagdoll();
    // The pool woken last is the one Instance() returns, even though it made no clones.
    EXPECT_EQ(RagdollController::Instance(), &noTemplate);
}

TEST_F(RagdollPoolTest, ACloneDestroyedElsewhereLeavesItsTurnEmpty) {
    RagdollController& pool = makePool(3);
    engine.destroy(*pool._ragdollList[0]);
    // The frame gives the destruction time to take effect before the pool reaches that clone's
    // turn.
    engine.frame(kFrame);

    pool.EnableSingleRagdoll();
    // The missing clone still uses up its turn: the index goes from 0 to 1 with nothing dropped.
    // The second call drops clone 1, and the third recalls the rest, passing over the gap.
    EXPECT_EQ(pool.enableIndex, 1);
    pool.EnableSingleRagdoll();
    EXPECT_TRUE(pool._ragdollList[1]->activeSelf());
    pool.EnableSingleRagdoll();
    EXPECT_EQ(pool.enableIndex, 0);
    EXPECT_FALSE(pool._ragdollList[1]->activeSelf());
}

} // namespace
} // namespace seaside::game::test
