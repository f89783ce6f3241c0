// The firing rule shared by the six mask components: which moment schedules the action, at most
// one pending call per component, and what deactivation does to a pending call.
#include "kit_fixture.h"

#include "kit/getset/trigger_moments.h"
#include "platform/core/scheduler.h"

namespace seaside::kit::test {
namespace {

// One row of the shared rule. The strings are looked up through the type's registration, so a
// single test body can drive six unrelated classes.
struct MaskComponent {
    const char* type;
    const char* entryPoint;
    const char* action;
    const char* delayField;
    int32_t memberCount;
    int32_t triggerIndex;     // the index its entry point stands for
    bool deactivationFires;   // index 2 is OnDeactivate
    // Whether switching the object off drops a call that is already pending. That is separate from
    // deactivationFires, which says whether the same moment schedules a new one.
    bool deactivationCancels;
};

// Index 2 has two meanings here. In the four-member rows it is deactivation and the entry point
// sits at 3; in the three-member rows it is the entry point itself, and no index stands for
// deactivation.
const MaskComponent kMaskComponents[] = {
    {"G_AddSetInteger", "OnTriggerSetInteger", "TriggerSetValue", "delayTime", 4, 3, true, false},
    {"G_AddSetString", "OnTriggerSetString", "TriggerSetValue", "triggerTime", 4, 3, true, false},
    {"G_AddSetVector3", "OnTriggerSetValue", "TriggerSetValue", "triggerTime", 4, 3, true, false},
    {"G_AddSetLoadScene", "OnTriggerLoadSceneByID", "TriggerLoadScene", "delayTime", 4, 3, true, false},
    {"G_AddSetBoolean", "OnTriggerSetBoolean", "TriggerSetValue", "delayTime", 3, 2, false, false},
    {"G_AddSetTimer", "OnTriggerActivateTimer", "TriggerTimer", "triggerTime", 3, 2, false, true},
};

constexpr uint32_t bit(int32_t index) { return 1u << index; }
constexpr uint32_t kOnActivate = bit(1);

class TriggerMomentsTest : public KitTest {
protected:
    // A live component of the case's type with the mask and delay set before its creation.
    Component& place(const MaskComponent& c, uint32_t mask, float delay = 0.1f, bool startActive = true) {
        // The mask goes into the object name, so a mask of bit 3 on G_AddSetString gives
        // G_AddSetString_8.
        Component& component = build(c.type, std::string(c.type) + "_" + std::to_string(mask));
        *static_cast<uint32_t*>(component.type().field("selectTriggerEvent")->address(&component)) = mask;
        *static_cast<float*>(component.type().field(c.delayField)->address(&component)) = delay;
        // The active state is settled before wake, so a component placed active with bit 1 set
        // already has its call pending when place returns.
        component.object().setActive(startActive);
        wake(component);
        return component;
    }
    void callEntry(const MaskComponent& c, Component& component) {
        component.type().entryPoint(c.entryPoint)->invoke(&component, {});
    }
    // The field is reached by name through an unchecked cast, so its registered type must stay
    // std::vector<int32_t>. The reference points into the component and lives no longer than it
    // does.
    static std::vector<int32_t>& selectedOf(Component& component) {
        return *static_cast<std::vector<int32_t>*>(component.type().field("selectedEnums")->address(&component));
    }
};

TEST(SelectedMoments, AreTheSetBitsBelowTheMemberCountAscending) {
    EXPECT_EQ(selectedMoments(0u, 4), std::vector<int32_t>{});
    EXPECT_EQ(selectedMoments(0b1010u, 4), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(selectedMoments(0xFFFFFFFFu, 3), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(selectedMoments(0b1000u | bit(31), 3), std::vector<int32_t>{}) << "bits past the members mean nothing";
}

TEST_F(TriggerMomentsTest, TheMaskBecomesTheSelectedListOnCreation) {
    for (const MaskComponent& c : kMaskComponents) {
        SCOPED_TRACE(c.type);
        // Bit 5 lies past the last member of either family and must be dropped. With a trigger
        // index of 3 the mask is 1 + 8 + 32 = 41 and the list becomes {0, 3}.
        Component& component = place(c, bit(0) | bit(c.triggerIndex) | bit(5));
        EXPECT_EQ(selectedOf(component), (std::vector<int32_t>{0, c.triggerIndex}));
    }
}

TEST_F(TriggerMomentsTest, TheEntryPointFiresOnlyOnItsOwnIndex) {
    for (const MaskComponent& c : kMaskComponents) {
        SCOPED_TRACE(c.type);
        Component& own = place(c, bit(c.triggerIndex));
        callEntry(c, own);
        EXPECT_TRUE(own.isPending(c.action));

        // The other component family's trigger index: 2 for the four-member masks, 3 for the others.
        const int32_t otherIndex = c.triggerIndex == 3 ? 2 : 3;
        // For a four-member row this selects deactivation, which an entry point call must not
        // match. For a three-member row it sets bit 3, which lies beyond the members and selects
        // nothing.
        Component& other = place(c, bit(otherIndex));
        callEntry(c, other);
        EXPECT_FALSE(other.isPending(c.action));
    }
}

TEST_F(TriggerMomentsTest, EachMomentFiresOnlyWhenSelected) {
    for (const MaskComponent& c : kMaskComponents) {
        SCOPED_TRACE(c.type);
        Component& onActivate = place(c, kOnActivate);
        EXPECT_TRUE(onActivate.isPending(c.action)) << "activation at wake";
        // 0.2 s outlasts the 0.1 s delay from place, so the activation call has run and the checks
        // below start with nothing pending.
        run(0.2);
        onActivate.object().setActive(false);
        EXPECT_FALSE(onActivate.isPending(c.action)) << "deactivation is not selected";
        callEntry(c, onActivate);
        EXPECT_FALSE(onActivate.isPending(c.action)) << "the entry point is not selected";

        if (c.triggerIndex == 2) continue;  // index 2 is the entry point's; tested above
        Component& onDeactivate = place(c, bit(2));
        EXPECT_FALSE(onDeactivate.isPending(c.action)) << "activation is not selected";
        onDeactivate.object().setActive(false);
        EXPECT_EQ(onDeactivate.isPending(c.action), c.deactivationFires);
    }
}

TEST_F(TriggerMomentsTest, AMaskWithEveryBitSetFiresAtEveryMoment) {
    for (const MaskComponent& c : kMaskComponents) {
        SCOPED_TRACE(c.type);
        Component& component = place(c, 0xFFFFFFFFu);
        EXPECT_TRUE(component.isPending(c.action)) << "activation";
        run(0.2);
        callEntry(c, component);
        EXPECT_TRUE(component.isPending(c.action)) << "entry point";
        run(0.2);
        component.object().setActive(false);
        // The three-member rows expect false even with bit 2 set, because deactivation must not be
        // mistaken for their entry point's index.
        EXPECT_EQ(component.isPending(c.action), c.deactivationFires) << "deactivation";
    }
}

TEST_F(TriggerMomentsTest, NoBitsOrOnlyNothingNeverFire) {
    for (const MaskComponent& c : kMaskComponents)
        for (uint32_t mask : {0u, bit(0)}) {
            SCOPED_TRACE(std::string(c.type) + " mask " + std::to_string(mask));
            Component& component = place(c, mask);
            callEntry(c, component);
            component.object().setActive(false);
            // Switching off and on again gives a second activation moment, which must stay as
            // silent as the one at wake.
            component.object().setActive(true);
            EXPECT_FALSE(component.isPending(c.action));
        }
}

TEST_F(TriggerMomentsTest, APendingCallAbsorbsLaterMomentsWithoutMovingItsTime) {
    for (const MaskComponent& c : kMaskComponents) {
        SCOPED_TRACE(c.type);
        // Components from earlier rows stay in the same engine, so the check compares against this
        // starting count instead of an absolute one.
        const size_t pendingBefore = engine.scheduler().pendingCount();
        Component& component = place(c, kOnActivate | bit(c.triggerIndex), 0.1f);
        run(0.05);
        callEntry(c, component);
        EXPECT_EQ(engine.scheduler().pendingCount(), pendingBefore + 1);
        // Due 0.1 s after the activation, not after the later call.
        run(0.1 - 0.05 + kFrame);
        // The time is now one frame past 0.1 s. Had the entry point call at 0.05 s restarted the
        // delay, the action would be due near 0.15 s and still be pending here.
        EXPECT_FALSE(component.isPending(c.action));
        // Once the call has run, the next moment schedules again.
        callEntry(c, component);
        EXPECT_TRUE(component.isPending(c.action));
        // Lets the rescheduled call run out, so it cannot lower the scheduler's count in the
        // middle of the next row.
        run(0.2);
    }
}

TEST_F(TriggerMomentsTest, APendingCallSurvivesDeactivationUnlessTheComponentCancels) {
    for (const MaskComponent& c : kMaskComponents) {
        SCOPED_TRACE(c.type);
        // With activation alone selected, switching off schedules nothing itself, so whatever is
        // pending afterwards is the call made at wake.
        Component& component = place(c, kOnActivate);
        component.object().setActive(false);
        EXPECT_EQ(component.isPending(c.action), !c.deactivationCancels);
        run(0.2);
    }
}

TEST_F(TriggerMomentsTest, AZeroDelayStillGoesThroughTheScheduler) {
    for (const MaskComponent& c : kMaskComponents) {
        SCOPED_TRACE(c.type);
        Component& component = place(c, bit(c.triggerIndex), 0.0f);
        callEntry(c, component);
        EXPECT_TRUE(component.isPending(c.action)) << "not run inside the moment";
        // A single frame is enough for a call with no delay, but the call must wait for that frame
        // even so.
        engine.frame();
        EXPECT_FALSE(component.isPending(c.action));
    }
}

} // namespace
} // namespace seaside::kit::test
