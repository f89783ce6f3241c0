/*
 * Exercises the car's seating rules, its reaction to obstacles and smashes, and the flying pickup
 * against a live engine. The helpers build cars and girls dormant, wire their fields and then wake
 * them. Most tests hand the player a contact or volume event directly, so its reaction can be
 * checked on the next line, while pop-ups and flights need the engine to run for a while. Haptic
 * pulses are read as running totals for the whole test. The number of girls an obstacle throws out
 * is random, so the engine must be reseeded immediately before such a hit.
 */
#include "game/crowd/GirlsContainer.h"
#include "game/layers.h"
#include "game/passengers/BeachGirlController.h"
#include "game/player/PlayerCollective.h"
#include "game/player/PlayerController.h"
#include "game_fixture.h"
#include "platform/services/animator.h"
#include "platform/services/haptics.h"
#include "platform/physics/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/physics/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace seaside::game::test {
namespace {




// What a girl should look like in one seat: the animator trigger set on her and her pose relative
// to the car.
struct SeatPose {
    const char* trigger;
    Vector3 localPosition;
    Vector3 localEulerAngles;
};
// Indexed by seat number, so the order is the filling order: centre, right, left. Reordering the
// rows breaks the seat test and the obstacle test, which both look poses up by index.
const SeatPose kSeatPoses[] = {
    {"anim_sit_center", {0.0f, -1.0f, -1.5f}, {0.0f, -5.0f, 0.0f}},
    {"anim_sit_right", {1.4f, -0.75f, -1.0f}, {0.0f, 0.0f, 0.0f}},
    {"anim_sit_left", {-1.5f, -0.75f, -1.0f}, {0.0f, 0.0f, 0.0f}},
};

// Raw pointers to one girl's parts, kept for checking afterwards. The engine creates and holds the
// objects, so copying this struct copies no girl.
struct Girl {
    SceneObject* object = nullptr;
    BeachGirlController* controller = nullptr;
    Collider* collider = nullptr;
    Animator* animator = nullptr;
    Material* dress = nullptr;
    SceneObject* counter = nullptr;
};

class PlayerTest : public GameTest {
protected:
    // With no gravity, the car moves only by the velocity a test or the player gives it, so exact
    // velocities can be expected.
    PlayerTest() { engine.physics().setGravity(Vector3::zero()); }

    // The car with three seats, each with its effect and its seated model.
    PlayerController& makeCar(const Vector3& position = {0.0f, 0.0f, 0.0f}) {
        // The car stays dormant until its vehicle and seat lists are filled, because the player
        // prepares its seats on waking. Its rigidbody field is not set here; the tests find it
        // filled afterwards.
        SceneObject& car = engine.createDormant("Car", &scene);
        car.setLayer(kPlayerCarLayer);
        car.transform().setPosition(position);
        car.addComponent<RigidBody>().setUseGravity(false);
        car.addComponent<BoxCollider>().setSize({2.0f, 1.0f, 4.0f});
        VehicleController& vehicle = car.addComponent<VehicleController>();
        PlayerController& player = car.addComponent<PlayerController>();
        player.vehicleController = &vehicle;
        for (int seat = 0; seat < PlayerController::kSeatCount; ++seat) {
            SceneObject& effect = engine.createDormant("SeatEffect" + std::to_string(seat), &scene);
            effect.transform().setParent(&car.transform(), false);
            SceneObject& model = engine.createDormant("SeatedModel" + std::to_string(seat), &scene);
            model.transform().setParent(&car.transform(), false);
            model.addComponent<MeshRenderer>();
            // Both lists are filled in the same pass, so index i in each belongs to seat i.
            player.spawnVFX.emplace_back(&effect);
            player.spawnGirls.emplace_back(&model);
        }
        engine.wake(car);
        return player;
    }

    // A girl far off the car's path, with a body child, a dress of her own and a counter.
    Girl makeGirl(const std::string& name, std::optional<Vector3> position = std::nullopt) {
        Girl girl;
        SceneObject& object = engine.createDormant(name, &scene);
        object.setLayer(kBeachGirlLayer);
        // The argument of value_or is evaluated even when a position is given, so every girl uses
        // up a slot. The first slot is at x = 30, the second at 35, the third at 40.
        object.transform().setPosition(
            position.value_or(Vector3{30.0f + 5.0f * static_cast<float>(girls_++), 0.0f, 30.0f}));
        girl.object = &object;
        girl.collider = &object.addComponent<BoxCollider>();
        girl.animator = &object.addComponent<Animator>();
        girl.controller = &object.addComponent<BeachGirlController>();
        girl.controller->animator = girl.animator;

        engine.createDormant(name + "Body", &scene).transform().setParent(&object.transform(), false);
        SceneObject& dressObject = engine.createDormant(name + "Dress", &scene);
        dressObject.transform().setParent(&object.transform(), false);
        girl.controller->renderer = &dressObject.addComponent<MeshRenderer>();
        // Each girl has a material of her own, so comparing pointers tells whose dress a seat
        // model is wearing.
        girl.dress = &engine.assets().create<Material>("M_" + name);
        girl.controller->dress_red = girl.dress;
        girl.counter = &engine.createDormant(name + "Counter", &scene);
        girl.counter->transform().setParent(&object.transform(), false);
        girl.controller->counterCanvas = girl.counter;

        engine.wake(object);
        return girl;
    }

    // Delivers the contact without the physics step, so the player has reacted by the time this
    // returns. The contact names no body, only the girl's own object and collider.
    static void touch(PlayerController& player, const Girl& girl) {
        Contact contact;
        contact.collider = girl.collider;
        contact.object = girl.object;
        player.onContactBegin(contact);
    }

    // Each call places a new obstacle well away from the car and reports the overlap by hand, so
    // only the given layer decides how the player reacts.
    void hitObstacle(PlayerController& player, int layer) {
        SceneObject& obstacle = place("Obstacle", {-40.0f, 0.0f, 0.0f});
        obstacle.setLayer(layer);
        VolumeEvent event;
        event.collider = &obstacle.addComponent<BoxCollider>();
        event.object = &obstacle;
        player.onVolumeEnter(event);
    }

    // Reseeds the engine so that the next obstacle hit throws out `throws` of `seated` girls.
    void drawThrows(int32_t throws, int32_t seated) {
        // Tries seeds 1, 2, 3 and so on until the first draw of range(1, seated + 1) gives the
        // wanted number, then starts the engine's generator from that seed. This works only if the
        // player makes the same draw first, so nothing random may run between this call and the
        // hit. A value that range cannot return would keep the loop going for ever.
        for (uint64_t seed = 1;; ++seed) {
            Random probe(seed);
            if (probe.range(1, seated + 1) == throws) {
                engine.random().reseed(seed);
                return;
            }
        }
    }

    // Element i of the result sits in seat i. No time passes between the touches, so all three
    // seat models are still at the start of their pop-up when this returns; a test that needs them
    // fully grown must run the engine first.
    std::vector<Girl> seatThree(PlayerController& player) {
        std::vector<Girl> seated;
        for (int i = 0; i < 3; ++i) {
            seated.push_back(makeGirl("Girl" + std::to_string(i)));
            touch(player, seated.back());
        }
        return seated;
    }

    int64_t pulses(HapticKind kind) { return engine.haptics().count(kind); }

    // Slots handed out by makeGirl so far, which keeps default girls 5 units apart.
    int girls_ = 0;
};

TEST_F(PlayerTest, ActivationHidesEverySeat) {
    PlayerController& player = makeCar();
    EXPECT_NE(player.rigidbody.get(), nullptr);
    for (int seat = 0; seat < PlayerController::kSeatCount; ++seat) {
        EXPECT_FALSE(player.spawnVFX[seat]->activeSelf());
        EXPECT_FALSE(player.spawnGirls[seat]->activeSelf());
        // Hidden models are also shrunk to zero, which is where the pop-up starts from.
        expectNear(player.spawnGirls[seat]->transform().localScale(), Vector3::zero());
    }
}

TEST_F(PlayerTest, SeatsFillInOrderWithTheirPosesAndTheGirlsDress) {
    PlayerController& player = makeCar();
    for (int seat = 0; seat < PlayerController::kSeatCount; ++seat) {
        SCOPED_TRACE(seat);
        const Girl girl = makeGirl("Girl" + std::to_string(seat));
        touch(player, girl);

        // Must stop the test on failure, since back() on an empty list is undefined.
        ASSERT_EQ(player.collectedGirls.size(), static_cast<size_t>(seat + 1));
        EXPECT_EQ(player.collectedGirls.back().get(), girl.object);
        EXPECT_EQ(player.activate_index, seat + 1);
        EXPECT_EQ(girl.object->transform().parent(), &player.transform());
        EXPECT_FALSE(girl.collider->enabled());

        const SeatPose& pose = kSeatPoses[seat];
        EXPECT_TRUE(girl.animator->isTriggerSet(pose.trigger));
        expectNear(girl.object->transform().localPosition(), pose.localPosition);
        // Compared as rotations and not as angles, because one rotation can be written with
        // different Euler angles, such as -5 and 355 degrees.
        expectSameRotation(girl.object->transform().localRotation(),
                           Quaternion::euler(pose.localEulerAngles));

        SceneObject& model = *player.spawnGirls[seat];
        EXPECT_TRUE(player.spawnVFX[seat]->activeSelf());
        EXPECT_TRUE(model.activeSelf());
        EXPECT_EQ(model.getComponent<MeshRenderer>()->material(), girl.dress);
        // The model is already active here but has no size yet; the growth needs engine time.
        expectNear(model.transform().localScale(), Vector3::zero());
        EXPECT_FALSE(girl.counter->activeSelf());

        // The model grows in 0.2 s, then the girl's counter pops up.
        engine.runSeconds(0.3f);
        expectNear(model.transform().localScale(), Vector3::one());
        EXPECT_TRUE(girl.counter->activeSelf());
    }
    EXPECT_EQ(pulses(HapticKind::Light), 3);
}

TEST_F(PlayerTest, TheFourthGirlJoinsTheCrowdAndAFollowerOnlyGetsAPulse) {
    GirlsContainer& crowd = build<GirlsContainer>("Crowd");
    // The crowd is awake before the car and girls exist, and no reference to it is passed to them
    // by the test.
    wake(crowd);
    PlayerController& player = makeCar();
    seatThree(player);

    const Girl fourth = makeGirl("Fourth");
    touch(player, fourth);
    EXPECT_EQ(player.collectedGirls.size(), 3u);
    EXPECT_EQ(player.activate_index, 3);
    EXPECT_TRUE(fourth.controller->enableFollowingPlayer);
    EXPECT_TRUE(fourth.animator->isTriggerSet("anim_run"));
    EXPECT_NE(fourth.object->transform().parent(), &player.transform());
    ASSERT_EQ(crowd.girlsList.size(), 1u);
    EXPECT_EQ(crowd.girlsList[0].get(), fourth.object);
    // Three pulses for the seated girls and one for the girl who joined the crowd.
    EXPECT_EQ(pulses(HapticKind::Light), 4);

    // The number of animation calls is remembered so that the second touch can be shown to add
    // none: a follower is not told to run again or listed twice.
    const size_t animatorCalls = engine.animations().entries().size();
    touch(player, fourth);
    EXPECT_EQ(pulses(HapticKind::Light), 5);
    EXPECT_EQ(crowd.girlsList.size(), 1u);
    EXPECT_EQ(player.collectedGirls.size(), 3u);
    EXPECT_EQ(engine.animations().entries().size(), animatorCalls);
}

TEST_F(PlayerTest, TheGirlIsFoundThroughHerBodyAndOnlyOnHerLayer) {
    PlayerController& player = makeCar();

    // A hitbox on a child: the girl is the object of the body it moves with.
    Girl girl = makeGirl("Girl");
    RigidBody& body = girl.object->addComponent<RigidBody>();
    body.setIsKinematic(true);
    SceneObject& hitbox = place("Hitbox", {});
    hitbox.transform().setParent(&girl.object->transform(), false);
    Contact throughBody;
    throughBody.collider = &hitbox.addComponent<BoxCollider>();
    throughBody.body = &body;
    throughBody.object = girl.object;
    player.onContactBegin(throughBody);
    ASSERT_EQ(player.collectedGirls.size(), 1u);
    EXPECT_EQ(player.collectedGirls[0].get(), girl.object);
    // The collider switched off is the one named in the contact, here the child's hitbox and not
    // the girl's own box.
    EXPECT_FALSE(throughBody.collider->enabled());

    // Off the girls' layer, or without a girl's controller: nothing at all.
    Girl elsewhere = makeGirl("Elsewhere");
    // Changed after she woke, so the layer has to be looked at when the contact arrives.
    elsewhere.object->setLayer(0);
    touch(player, elsewhere);
    SceneObject& stranger = place("Stranger", {-20.0f, 0.0f, 0.0f});
    stranger.setLayer(kBeachGirlLayer);
    Contact withStranger;
    withStranger.collider = &stranger.addComponent<BoxCollider>();
    withStranger.object = &stranger;
    player.onContactBegin(withStranger);

    EXPECT_EQ(player.collectedGirls.size(), 1u);
    // The single pulse belongs to the first girl; the two rejected contacts gave none.
    EXPECT_EQ(pulses(HapticKind::Light), 1);
}

TEST_F(PlayerTest, DrivingIntoAGirlSeatsHer) {
    PlayerController& player = makeCar();
    const Girl girl = makeGirl("Girl", Vector3{0.0f, 0.0f, 5.0f});
    // The car's box reaches to z = 2 and the girl stands at z = 5. At 8 units a second the gap
    // closes in under half a second, so one second is ample. Here the contact comes from the
    // physics and not from touch().
    player.rigidbody->setVelocity({0.0f, 0.0f, 8.0f});
    engine.runSeconds(1.0f);
    ASSERT_EQ(player.collectedGirls.size(), 1u);
    EXPECT_EQ(player.collectedGirls[0].get(), girl.object);
    EXPECT_EQ(girl.object->transform().parent(), &player.transform());
}

// One obstacle hit: the layer it lies on and the draw to force. The name becomes part of the
// test's name, so it must be unique and use only letters, digits or underscores.
struct ObstacleCase {
    const char* name;
    int layer;
    int32_t throws;
};

class PlayerObstacle : public PlayerTest, public testing::WithParamInterface<ObstacleCase> {};

TEST_P(PlayerObstacle, ThrowsGirlsOutFromTheLastSeatAndTheNextGirlTakesTheFreedSeat) {
    const ObstacleCase& c = GetParam();
    PlayerController& player = makeCar();
    const std::vector<Girl> seated = seatThree(player);
    // Lets the 0.2 s pop-ups finish, so a zero scale found later comes from the throw and not from
    // an unfinished growth.
    engine.runSeconds(0.3f);

    drawThrows(c.throws, 3);
    hitObstacle(player, c.layer);

    // With two thrown out, left is 1: seat 0 keeps its girl while seats 1 and 2 are freed, and the
    // next girl takes seat 1.
    const int32_t left = 3 - c.throws;
    EXPECT_EQ(pulses(HapticKind::Medium), 1);
    ASSERT_EQ(player.collectedGirls.size(), static_cast<size_t>(left));
    EXPECT_EQ(player.activate_index, left);
    for (int32_t seat = 0; seat < 3; ++seat) {
        SCOPED_TRACE(seat);
        const bool kept = seat < left;
        const Girl& girl = seated[seat];
        EXPECT_EQ(player.spawnVFX[seat]->activeSelf(), kept);
        EXPECT_EQ(player.spawnGirls[seat]->activeSelf(), kept);
        EXPECT_EQ(girl.object->transform().parent(), kept ? &player.transform() : nullptr);
        // Thrown out as a ragdoll: her animation stops.
        EXPECT_EQ(girl.animator->enabled(), kept);
        // The list now holds only the girls who stayed, so it may be indexed by kept seats alone.
        if (kept)
            EXPECT_EQ(player.collectedGirls[seat].get(), girl.object);
        else
            expectNear(player.spawnGirls[seat]->transform().localScale(), Vector3::zero());
    }

    const Girl next = makeGirl("Next");
    touch(player, next);
    EXPECT_EQ(player.activate_index, left + 1);
    EXPECT_TRUE(player.spawnGirls[left]->activeSelf());
    expectNear(next.object->transform().localPosition(), kSeatPoses[left].localPosition);
}

// The count comes from the forced draw and not from the layer. Layer 14 throws one girl here, yet
// another test pairs it with a draw of three.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerObstacle,
                         testing::Values(ObstacleCase{"Layer14ThrowsOne", 14, 1},
                                         ObstacleCase{"Layer15ThrowsTwo", 15, 2},
                                         ObstacleCase{"Layer18ThrowsAll", 18, 3}),
                         [](const testing::TestParamInfo<ObstacleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayerTest, ADeactivatedSeatedGirlIsNeverThrownOut) {
    PlayerController& player = makeCar();
    const std::vector<Girl> seated = seatThree(player);
    seated[1].object->setActive(false);

    // The first throw takes seat 2; the other two reach the deactivated girl and are skipped.
    drawThrows(3, 3);
    hitObstacle(player, 14);
    // The girl in seat 0 stays as well: once the throwing reaches the deactivated girl, it never
    // gets past her to the seats before her.
    ASSERT_EQ(player.collectedGirls.size(), 2u);
    EXPECT_EQ(player.collectedGirls[1].get(), seated[1].object);
    EXPECT_EQ(player.activate_index, 2);
    EXPECT_EQ(seated[1].object->transform().parent(), &player.transform());
    EXPECT_EQ(seated[2].object->transform().parent(), nullptr);
    EXPECT_TRUE(player.spawnGirls[1]->activeSelf());
    EXPECT_FALSE(player.spawnGirls[2]->activeSelf());
}

TEST_F(PlayerTest, AGirlThrownOutWhileHerSeatPopsUpStaysHidden) {
    PlayerController& player = makeCar();
    const std::vector<Girl> seated = seatThree(player);
    drawThrows(3, 3);
    hitObstacle(player, 18);

    // Well past the 0.2 s growth, so a pop-up or counter left running by the throw would have
    // shown itself by now.
    engine.runSeconds(0.5f);
    for (int seat = 0; seat < 3; ++seat) {
        SCOPED_TRACE(seat);
        expectNear(player.spawnGirls[seat]->transform().localScale(), Vector3::zero());
        EXPECT_FALSE(seated[seat].counter->activeSelf());
    }
}

TEST_F(PlayerTest, AnObstacleWithNoGirlSeatedOnlyPulsesAndOtherLayersNothing) {
    PlayerController& player = makeCar();
    hitObstacle(player, 15);
    EXPECT_EQ(pulses(HapticKind::Medium), 1);
    EXPECT_EQ(player.activate_index, 0);

    const Girl girl = makeGirl("Girl");
    touch(player, girl);
    // Neither layer counts as an obstacle, so even with a girl on board there is no pulse and no
    // throw.
    hitObstacle(player, 13);
    hitObstacle(player, kBeachGirlLayer);
    EXPECT_EQ(pulses(HapticKind::Medium), 1);
    EXPECT_EQ(player.collectedGirls.size(), 1u);
}

TEST_F(PlayerTest, EachSmashShovesTheCarForwardLessDownToNothing) {
    PlayerController& player = makeCar();
    // The shove starts at 40 and loses 1.25 each time: 40, 38.75, 37.5. It reaches zero at smash
    // 33, since 32 × 1.25 = 40, and smash 34 checks that it does not turn negative.
    for (int smash = 1; smash <= 34; ++smash) {
        SCOPED_TRACE(smash);
        player.OnTriggerHitSmeshCar();
        const float expected = std::max(0.0f, 40.0f - 1.25f * static_cast<float>(smash - 1));
        // The velocity equals the latest shove and not the sum of them all, so each smash replaces
        // the car's velocity.
        expectNear(player.rigidbody->velocity(), {0.0f, 0.0f, expected});
    }
    EXPECT_FLOAT_EQ(player.vehicleController->engineTorque(), 2.0f);
    EXPECT_FLOAT_EQ(player.velocityMultiplier, 0.0f);
}

TEST_F(PlayerTest, ThePickupFliesUpThenShrinksAwayAndStays) {
    PlayerCollective& pickup = build<PlayerCollective>("Pickup");
    pickup.transform().setPosition({2.0f, 1.0f, 3.0f});
    Collider& collider = pickup.object().addComponent<BoxCollider>();
    collider.setIsTrigger(true);
    wake(pickup);

    pickup.OnTriggerDetectedPlayerHit();
    EXPECT_FALSE(collider.enabled());
    // The pulse belongs to the end of the flight, so none has come yet.
    EXPECT_EQ(pulses(HapticKind::Light), 0);

    // The flight lifts the pickup by 7, from y = 1 to y = 8, with x and z unchanged. At this
    // moment it has arrived and pulsed but still has its full size.
    engine.runSeconds(0.22f);
    expectNear(pickup.transform().position(), {2.0f, 8.0f, 3.0f});
    EXPECT_EQ(pulses(HapticKind::Light), 1);
    expectNear(pickup.transform().localScale(), Vector3::one());

    engine.runSeconds(0.25f);
    expectNear(pickup.transform().localScale(), Vector3::zero());
    // An extra second shows that nothing follows the shrinking: the object stays active and does
    // not pulse again.
    engine.runSeconds(1.0f);
    EXPECT_TRUE(pickup.object().activeSelf());
    EXPECT_FALSE(pickup.object().destroyed());
    EXPECT_EQ(pulses(HapticKind::Light), 1);
}

} // namespace
} // namespace seaside::game::test
