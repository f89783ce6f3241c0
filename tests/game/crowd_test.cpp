/*
 * Checks how girls join a crowd that trails the car in rows, how those rows follow one another,
 * and how a waiting group reacts when a body drives through its trigger. Components are mostly
 * built dormant, given their public fields and woken, after which a test calls the crowd directly
 * or lets the engine run frames. Adding a girl fills the newest row up to the size drawn for it
 * and then opens another, so successive calls share the row list, the drawn size and the item
 * index. Because places and sizes are random, the tests bound them, overwrite them, or repeat
 * until the outcomes have shown up.
 */
#include "game/crowd/FollowContainer.h"
#include "game/crowd/GirlsContainer.h"
#include "game/crowd/GirlsTrigger.h"
#include "game/passengers/BeachGirlController.h"
#include "game/player/PlayerController.h"
#include "game_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace seaside::game::test {
namespace {



// Signed heading in degrees, -180..180.
float headingOf(const SceneObject& object) {
    // The wrap matters for left turns: a heading read back as 350 becomes -10, which can be
    // compared directly with the expected angle.
    return deltaAngle(0.0f, object.transform().eulerAngles().y);
}

// A girl who has just touched the car: shrunk to nothing, with her effect and counter.
struct CrowdGirl {
    // These pointers own nothing; the objects are made through the engine, and the two children
    // hang under the girl's own transform.
    SceneObject* object = nullptr;
    BeachGirlController* controller = nullptr;
    RigidBody* body = nullptr;
    SceneObject* vfx = nullptr;
    SceneObject* counter = nullptr;
};

class CrowdTest : public GameTest {
protected:
    // The fields and the pose are set while the object is still dormant, so the crowd already has
    // them when it wakes. A test that changes a field later affects only what the crowd reads
    // after that.
    GirlsContainer& makeCrowd(int32_t itemLimit, const Vector3& randomOffset, const Vector3& position = {},
                              float heading = 0.0f) {
        GirlsContainer& crowd = build<GirlsContainer>("Crowd");
        crowd.transform().setPosition(position);
        crowd.transform().setEulerAngles({0.0f, heading, 0.0f});
        crowd.containerItemLimit = itemLimit;
        crowd.randomOffset = randomOffset;
        wake(crowd);
        return crowd;
    }

    CrowdGirl makeGirl(const std::string& name = "Girl") {
        CrowdGirl g;
        g.controller = &build<BeachGirlController>(name);
        g.object = &g.controller->object();
        g.body = &g.object->addComponent<RigidBody>();
        g.body->setUseGravity(false);
        // Each pair holds the address of a struct member, so one loop creates both children and
        // stores them. They start dormant, which lets a test prove that joining the crowd is what
        // switches them on.
        for (auto [slot, childName] : {std::pair{&g.vfx, "VFX"}, std::pair{&g.counter, "Counter"}}) {
            *slot = &engine.createDormant(childName, &scene);
            (*slot)->transform().setParent(&g.object->transform(), false);
        }
        g.controller->spawn_VFX = g.vfx;
        g.controller->counterCanvas = g.counter;
        wake(*g.controller);
        // Scale goes to zero only after waking, so the growth seen in a test starts from nothing
        // whatever waking did to the scale.
        g.object->transform().setLocalScale(Vector3::zero());
        return g;
    }

    // Plain objects are enough where only the rows are looked at.
    SceneObject& plainGirl() { return engine.createObject("Plain", &scene); }

    // Takes a plain pointer copy in list order, oldest row first, so rows can be compared with the
    // follow targets by address.
    static std::vector<SceneObject*> rows(const GirlsContainer& crowd) {
        std::vector<SceneObject*> found;
        for (const Ref<SceneObject>& row : crowd.containerList)
            found.push_back(row.get());
        return found;
    }
    // The row must carry a FollowContainer, since the lookup result is dereferenced at once.
    static FollowContainer& follower(SceneObject& row) { return *row.getComponent<FollowContainer>(); }
};

// ---- Joining ------------------------------------------------------------------------------------

TEST_F(CrowdTest, TheFirstGirlMakesContainer0AndStandsOnItsCentreLine) {
    // The position and heading are deliberately not zero: a row left at the origin, or a girl left
    // unturned, would fail the checks below.
    GirlsContainer& crowd = makeCrowd(3, {0.4f, 0.0f, 0.3f}, {2.0f, 0.0f, 30.0f}, 30.0f);
    CrowdGirl g = makeGirl();
    // She is switched off first so that the later active check shows that joining turned her on.
    g.object->setActive(false);

    crowd.AddAsFollowGirl(*g.object);

    ASSERT_EQ(crowd.containerList.size(), 1u);
    SceneObject& row = *crowd.containerList[0];
    EXPECT_EQ(row.name(), "Container_0");
    EXPECT_EQ(crowd.currentContainer.get(), &row);
    EXPECT_EQ(crowd.containerCount, 1);
    // The index counts the girls placed in the newest row, while the count field next to it is the
    // size drawn for that row, here 2 or 3 under a limit of 3.
    EXPECT_EQ(crowd.containerItemIndex, 1);
    EXPECT_GE(crowd.containerItemCount, 2);
    EXPECT_LE(crowd.containerItemCount, 3);
    // The row is a root object and not a child of the crowd, so the crowd's transform does not
    // carry it along; its follower component has to move it.
    EXPECT_EQ(row.transform().parent(), nullptr);
    expectNear(row.transform().position(), {2.0f, 0.0f, 30.0f});

    EXPECT_TRUE(g.object->activeSelf());
    EXPECT_EQ(crowd.girlsList.size(), 1u);
    EXPECT_EQ(g.object->transform().parent(), &row.transform());
    const Vector3 local = g.object->transform().localPosition();
    // Only the sideways jitter applies to the first girl. Her depth must be exactly zero even
    // though the crowd allows 0.3 of it.
    EXPECT_LE(std::abs(local.x), 0.4f);
    EXPECT_EQ(local.y, 0.0f);
    EXPECT_EQ(local.z, 0.0f);
    EXPECT_NEAR(g.object->transform().localEulerAngles().y, 30.0f, 1e-3f);
    EXPECT_TRUE(g.body->isKinematic());
    EXPECT_TRUE(g.vfx->activeSelf());
}

TEST_F(CrowdTest, SheGrowsIntoHerPlaceThenShowsHerCounter) {
    GirlsContainer& crowd = makeCrowd(3, {});
    CrowdGirl g = makeGirl();
    crowd.AddAsFollowGirl(*g.object);

    // Halfway through the 0.2 seconds she has some size but no counter yet; the counter may appear
    // only once the growth has finished.
    engine.runSeconds(0.1f);
    EXPECT_FALSE(g.counter->activeSelf());
    EXPECT_GT(g.object->transform().localScale().x, 0.0f);

    engine.runSeconds(0.1f);
    expectNear(g.object->transform().localScale(), {2.25f, 2.25f, 2.25f});
    EXPECT_TRUE(g.counter->activeSelf());
}

TEST_F(CrowdTest, AGirlAlreadyInTheCrowdIsNotAddedAgain) {
    GirlsContainer& crowd = makeCrowd(5, {0.5f, 0.0f, 0.5f});
    CrowdGirl first = makeGirl("First");
    CrowdGirl second = makeGirl("Second");
    crowd.AddAsFollowGirl(*first.object);
    crowd.AddAsFollowGirl(*second.object);
    // Places are jittered at random, so the drawn place is recorded here; placing her a second
    // time would almost surely move her.
    const Vector3 place = second.object->transform().localPosition();

    // Both the newest girl and an older one are offered again, so a check against just the last
    // girl added would not be enough. Neither call may advance the index.
    crowd.AddAsFollowGirl(*second.object);
    crowd.AddAsFollowGirl(*first.object);

    EXPECT_EQ(crowd.girlsList.size(), 2u);
    EXPECT_EQ(crowd.containerItemIndex, 2);
    EXPECT_EQ(crowd.containerList.size(), 1u);
    expectNear(second.object->transform().localPosition(), place);
}

TEST_F(CrowdTest, ASecondAndThirdGirlStandOnOppositeSidesAndTheRestAtTheCentre) {
    GirlsContainer& crowd = makeCrowd(5, {0.4f, 0.0f, 0.3f});
    std::vector<CrowdGirl> girls;
    for (int i = 0; i < 5; ++i)
        girls.push_back(makeGirl("Girl" + std::to_string(i)));

    crowd.AddAsFollowGirl(*girls[0].object);
    // The size is drawn when the first girl opens the row and could be as low as 2, which would
    // send the third girl to a new row. Overwriting it after that first call makes the rest of the
    // test predictable.
    crowd.containerItemCount = 5; // a full row of five drawn
    for (int i = 1; i < 5; ++i)
        crowd.AddAsFollowGirl(*girls[i].object);

    ASSERT_EQ(crowd.containerList.size(), 1u);
    const Vector3 second = girls[1].object->transform().localPosition();
    const Vector3 third = girls[2].object->transform().localPosition();
    // The crowd leaves its side choice in randomXindex, where 1 means +1.5 and other values mean
    // -1.5. Exact comparison works because these two places get no sideways jitter, only jitter in
    // depth.
    EXPECT_EQ(second.x, crowd.randomXindex == 1 ? 1.5f : -1.5f);
    EXPECT_EQ(third.x, -second.x);
    for (const Vector3& side : {second, third}) {
        EXPECT_EQ(side.y, 0.0f);
        EXPECT_LE(std::abs(side.z), 0.3f);
    }
    // From the fourth girl on there is neither a side nor jitter, so the place is exactly the
    // row's origin.
    for (int i = 3; i < 5; ++i)
        expectNear(girls[i].object->transform().localPosition(), Vector3::zero());

    // The next girl starts a new row.
    CrowdGirl sixth = makeGirl("Girl5");
    // Five girls fill the pinned size of five, so this call opens row 1 and the index starts again
    // at 1.
    crowd.AddAsFollowGirl(*sixth.object);
    EXPECT_EQ(crowd.containerList.size(), 2u);
    EXPECT_EQ(sixth.object->transform().parent(), &crowd.containerList[1]->transform());
    EXPECT_EQ(crowd.containerItemIndex, 1);
}

TEST_F(CrowdTest, SecondGirlsTakeEitherSide) {
    // A limit of 2 forces rows of two, so 60 girls give 30 second places, plenty for both sides to
    // turn up. Zero jitter keeps the set down to the two exact values.
    GirlsContainer& crowd = makeCrowd(2, {});
    std::set<float> sides;
    for (int i = 0; i < 60; ++i) {
        SceneObject& girl = plainGirl();
        crowd.AddAsFollowGirl(girl);
        // An index of 2 straight after the call means that this girl has just taken the second
        // place.
        if (crowd.containerItemIndex == 2) sides.insert(girl.transform().localPosition().x);
    }
    EXPECT_EQ(sides, (std::set<float>{-1.5f, 1.5f}));
}

// ---- Rows ---------------------------------------------------------------------------------------

struct RowSizeCase {
    const char* name;
    int32_t itemLimit;
    // The full set of sizes that must be seen over the run, so both a missing size and an
    // unexpected one fail the case.
    std::set<int32_t> sizes;
};

class CrowdRowSize : public CrowdTest, public testing::WithParamInterface<RowSizeCase> {};

TEST_P(CrowdRowSize, RowsHoldTwoUpToTheLimit) {
    const RowSizeCase& c = GetParam();
    GirlsContainer& crowd = makeCrowd(c.itemLimit, {});
    std::set<int32_t> sizes;
    // Even if each row took the largest size in the table, 4, 300 girls would open 75 rows, enough
    // for each permitted size to be drawn.
    for (int i = 0; i < 300; ++i) {
        crowd.AddAsFollowGirl(plainGirl());
        // The index is 1 only right after a row has been opened, so each drawn size is sampled
        // once, while it is fresh.
        if (crowd.containerItemIndex == 1) sizes.insert(crowd.containerItemCount);
    }
    EXPECT_EQ(sizes, c.sizes);
    // Every finished row holds exactly the size it drew.
    for (size_t i = 0; i + 1 < crowd.containerList.size(); ++i)
        EXPECT_TRUE(c.sizes.contains(crowd.containerList[i]->transform().childCount()));
}

// Limits below two are raised to two: a limit of 1 or -5 still gives rows of exactly two girls.
INSTANTIATE_TEST_SUITE_P(Cases, CrowdRowSize,
                         testing::Values(RowSizeCase{"UpToFour", 4, {2, 3, 4}},
                                         RowSizeCase{"LimitTwo", 2, {2}},
                                         RowSizeCase{"LimitOneStillGivesTwo", 1, {2}},
                                         RowSizeCase{"NegativeLimitStillGivesTwo", -5, {2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrowdTest, AfterThreeRowsTheNewestFollowsTheRootAndEachOlderOneTheNextNewer) {
    // With rows fixed at two girls, six calls make exactly three full rows.
    GirlsContainer& crowd = makeCrowd(2, {0.2f, 0.0f, 0.2f}, {0.0f, 0.0f, 12.0f});
    for (int i = 0; i < 6; ++i)
        crowd.AddAsFollowGirl(plainGirl());

    const std::vector<SceneObject*> made = rows(crowd);
    ASSERT_EQ(made.size(), 3u);
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->name(), "Container_" + std::to_string(i));
        EXPECT_EQ(made[i]->transform().childCount(), 2);
        EXPECT_EQ(follower(*made[i]).smoothSpeed, crowd.followSmooth);
    }
    // Row 1 ends up following row 2, which did not exist when row 1 was made, so opening a row
    // must also retarget the row that was newest until then.
    EXPECT_EQ(follower(*made[2]).target.get(), &crowd.object());
    EXPECT_EQ(follower(*made[1]).target.get(), made[2]);
    EXPECT_EQ(follower(*made[0]).target.get(), made[1]);
    EXPECT_EQ(crowd.containerCount, 3);
}

TEST_F(CrowdTest, RowOffsetsSpanTheirDepthRange) {
    const float depthJitter = 0.4f;
    GirlsContainer& crowd = makeCrowd(2, {0.0f, 0.0f, depthJitter});
    // Offsets are negative because rows trail behind, so the nearest row has the largest z and the
    // farthest the smallest. The starting values lie far outside the range so that the first row
    // replaces both.
    float nearest = -1e9f;
    float farthest = 1e9f;
    for (int i = 0; i < 400; ++i)
        crowd.AddAsFollowGirl(plainGirl());
    for (SceneObject* row : rows(crowd)) {
        const Vector3 offset = follower(*row).offset;
        EXPECT_EQ(offset.x, 0.0f);
        EXPECT_EQ(offset.y, 0.0f);
        nearest = std::max(nearest, offset.z);
        farthest = std::min(farthest, offset.z);
    }
    // Between -(0.75 + 2 jitter) and -(0.75 - jitter), reaching close to both ends.
    EXPECT_LE(nearest, -(0.75f - depthJitter));
    // With a jitter of 0.4 the range runs from -1.55 to -0.35. The 200 rows must come within 0.05
    // of each end, which would catch a range that is too narrow as well as one that is too wide.
    EXPECT_GT(nearest, -(0.75f - depthJitter) - 0.05f);
    EXPECT_GE(farthest, -(0.75f + 2 * depthJitter));
    EXPECT_LT(farthest, -(0.75f + 2 * depthJitter) + 0.05f);
}

TEST_F(CrowdTest, RemovingAGirlOnlyTakesHerOffTheList) {
    GirlsContainer& crowd = makeCrowd(3, {});
    SceneObject& first = plainGirl();
    SceneObject& second = plainGirl();
    crowd.AddAsFollowGirl(first);
    crowd.AddAsFollowGirl(second);

    crowd.RemoveAsFollowGirl(&first);
    // Removing her twice, or passing null, must leave the list as it is.
    crowd.RemoveAsFollowGirl(&first);
    crowd.RemoveAsFollowGirl(nullptr);

    ASSERT_EQ(crowd.girlsList.size(), 1u);
    EXPECT_EQ(crowd.girlsList[0].get(), &second);
    // She remains a child of her row and the index stays at 2, so her place is not handed to the
    // next girl.
    EXPECT_EQ(first.transform().parent(), &crowd.containerList[0]->transform());
    EXPECT_EQ(crowd.containerItemIndex, 2);
}

TEST_F(CrowdTest, CreationFindsTheCarAndBecomesTheInstance) {
    // The car has to exist before the crowd is woken, because the crowd looks for its player
    // during creation.
    SceneObject& car = place("Car", {});
    PlayerController& player = car.addComponent<PlayerController>();
    GirlsContainer& crowd = makeCrowd(2, {});
    EXPECT_EQ(GirlsContainer::Instance(), &crowd);
    EXPECT_EQ(crowd.player.get(), &player);
    EXPECT_TRUE(crowd.containerList.empty());
}

TEST_F(CrowdTest, GirlsTurnTowardsTheOneAheadAtTwentyDegreesASecond) {
    SceneObject& car = place("Car", {}, 90.0f);
    car.addComponent<PlayerController>();
    GirlsContainer& crowd = makeCrowd(3, {});
    SceneObject& first = plainGirl();
    SceneObject& second = plainGirl();
    crowd.AddAsFollowGirl(first);
    crowd.AddAsFollowGirl(second);
    // Set after joining, because joining gives a girl a heading of its own.
    second.transform().setEulerAngles({0.0f, -30.0f, 0.0f});

    // The first turns after the car, the second after the first, each at the same rate.
    engine.runSeconds(1.0f);
    // At 20 degrees a second the first goes from 0 to 20 and the second from -30 to -10. The
    // second still lags behind the first, so it turns at the full rate throughout.
    EXPECT_NEAR(headingOf(first), 20.0f, 0.5f);
    EXPECT_NEAR(headingOf(second), -10.0f, 0.5f);

    // The first needs 4.5 seconds to reach 90 and the second 6 from -30, so after 11 seconds in
    // all both have settled without overshooting.
    engine.runSeconds(10.0f);
    EXPECT_NEAR(headingOf(first), 90.0f, 1e-2f);
    EXPECT_NEAR(headingOf(second), 90.0f, 1e-2f);
}

// ---- Row follower -------------------------------------------------------------------------------

struct FollowCase {
    const char* name;
    float smoothSpeed;
    Vector3 expected;
};

class CrowdFollow : public CrowdTest, public testing::WithParamInterface<FollowCase> {};

TEST_P(CrowdFollow, EasesSidewaysBySmoothingAndInDepthByHalf) {
    const FollowCase& c = GetParam();
    SceneObject& leader = place("Leader", {10.0f, 4.0f, 20.0f});
    SceneObject& row = place("Row", {});
    FollowContainer& follow = row.addComponent<FollowContainer>();
    follow.target = &leader;
    follow.smoothSpeed = c.smoothSpeed;
    follow.offset = {0.0f, 0.0f, -2.0f};

    engine.frame(kFrame);
    // The desired point is the leader's position plus the offset: 20 - 2 gives a depth of 18.
    // Depth then covers half the gap, from 0 to 9, whatever the smoothing, while x and y use the
    // smoothing factor, so 0.2 gives 2 and 0.8.
    expectNear(follow.desiredPosition, {10.0f, 4.0f, 18.0f});
    expectNear(row.transform().position(), c.expected);
}

// The factor is limited to 0..1: 1.5 acts as 1 and reaches x and y in one frame, while -1 acts as
// 0 and leaves them alone.
INSTANTIATE_TEST_SUITE_P(Cases, CrowdFollow,
                         testing::Values(FollowCase{"OneFifth", 0.2f, {2.0f, 0.8f, 9.0f}},
                                         FollowCase{"AboveOneClamps", 1.5f, {10.0f, 4.0f, 9.0f}},
                                         FollowCase{"BelowZeroClamps", -1.0f, {0.0f, 0.0f, 9.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrowdTest, TheSmoothingIsPerFrameNotPerSecond) {
    SceneObject& leader = place("Leader", {0.0f, 0.0f, 16.0f});
    SceneObject& row = place("Row", {});
    FollowContainer& follow = row.addComponent<FollowContainer>();
    follow.target = &leader;
    follow.smoothSpeed = 0.5f;

    // The two frames differ in length by a factor of 500, yet each closes half the remaining gap:
    // 0 to 8, then 8 to 12. Scaling by elapsed time would break this.
    engine.frame(0.5f);
    engine.frame(0.001f);
    expectNear(row.transform().position(), {0.0f, 0.0f, 12.0f});
}

TEST_F(CrowdTest, ARowWithoutLeaderStaysPut) {
    SceneObject& row = place("Row", {1.0f, 2.0f, 3.0f});
    row.addComponent<FollowContainer>().smoothSpeed = 0.5f;
    engine.runFrames(5);
    expectNear(row.transform().position(), {1.0f, 2.0f, 3.0f});
}

// ---- Waiting group ------------------------------------------------------------------------------

class GirlsTriggerTest : public GameTest {
protected:
    GirlsTriggerTest() {
        root = &engine.createDormant("Group", &scene);
        girls = &engine.createDormant("Girls", &scene);
        girls->transform().setParent(&root->transform(), false);
        // The trigger sits beside the girls and not under them, so it can still react while they
        // are hidden.
        trigger = &engine.createDormant("Trigger", &scene);
        trigger->transform().setParent(&root->transform(), false);
        auto& volume = trigger->addComponent<BoxCollider>();
        volume.setIsTrigger(true);
        volume.setSize({4.0f, 4.0f, 4.0f});
        GirlsTrigger& component = trigger->addComponent<GirlsTrigger>();
        // Both references are set before the root is woken, since waking is when the girls get
        // hidden.
        component._root = root;
        component._girls = girls;
        engine.wake(*root);
    }

    // A body that drives through the volume along z at 10 units a second.
    RigidBody& driveThrough(int layer) {
        // The body starts 6 units before the centre of a volume that spans z from -2 to 2. It
        // reaches the centre after 0.6 seconds and z = 10 after 1.6, which is what the run times
        // in the tests rely on.
        SceneObject& car = place("Car", {0.0f, 0.0f, -6.0f});
        car.setLayer(layer);
        car.addComponent<BoxCollider>();
        RigidBody& body = car.addComponent<RigidBody>();
        body.setUseGravity(false);
        body.setVelocity({0.0f, 0.0f, 10.0f});
        return body;
    }

    SceneObject* root = nullptr;
    SceneObject* girls = nullptr;
    SceneObject* trigger = nullptr;
};

TEST_F(GirlsTriggerTest, TheCarShowsTheGirlsOnEnterAndRemovesTheGroupOnExit) {
    EXPECT_FALSE(girls->activeSelf());
    driveThrough(8);

    engine.runSeconds(0.6f); // inside
    EXPECT_TRUE(girls->activeSelf());
    EXPECT_TRUE(root->activeSelf());

    // Leaving switches off the root and with it the whole group, trigger included.
    engine.runSeconds(1.0f); // past
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(GirlsTriggerTest, OtherLayersAreIgnored) {
    // The same drive as the car's, with only the layer changed from 8 to 9, so the layer alone
    // decides whether the trigger reacts.
    driveThrough(9);
    engine.runSeconds(0.6f);
    EXPECT_FALSE(girls->activeSelf());
    engine.runSeconds(1.0f);
    EXPECT_TRUE(root->activeSelf());
}

} // namespace
} // namespace seaside::game::test
