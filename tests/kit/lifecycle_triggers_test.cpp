// The seven lifecycle triggers: each schedules its response list at its moment after its
// delay, one pending call at a time, so repeating moments fire about once per delay.
#include "kit_fixture.h"

#include "kit/events/G_AddOnActivate.h"
#include "kit/events/G_AddOnDeactivate.h"
#include "kit/events/G_AddOnFrame.h"

namespace seaside::kit::test {
namespace {

using LifecycleTriggersTest = KitTest;

TEST_F(LifecycleTriggersTest, EachTriggerFiresAtItsMomentAfterItsDelay) {
    struct Case {
        const char* type;
        bool deactivate;  // the moment needs a deactivation; the others come with waking and frames
    };
    const Case cases[] = {
        {"G_AddOnCreate", false},     {"G_AddOnActivate", false}, {"G_AddOnDeactivate", true},
        {"G_AddOnFirstFrame", false}, {"G_AddOnFrame", false},    {"G_AddOnPhysicsStep", false},
        {"G_AddOnLateFrame", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        probe.times.clear();
        Component& trigger = build(c.type, c.type);
        auto& list = *static_cast<ResponseList*>(trigger.type().field("targetEvents")->address(&trigger));
        callProbe(list);
        const double start = now();
        wake(trigger);
        if (c.deactivate) trigger.object().setActive(false);
        run(0.2);
        ASSERT_EQ(probe.count(), 1);
        // The frame-bound moments come within the first frames (the first physics step may take
        // two); the call follows one delay later.
        EXPECT_GE(probe.times[0], start + 0.1 - 1e-6);
        EXPECT_LT(probe.times[0], start + 0.1 + 3 * kFrame + 1e-6);
        engine.destroy(trigger.object());
        engine.frame();
    }
}

TEST_F(LifecycleTriggersTest, OnFrameWithHalfASecondDelayRunsAboutTwicePerSecond) {
    G_AddOnFrame& trigger = build<G_AddOnFrame>("EveryHalfSecond");
    trigger.delayTime = 0.5f;
    callProbe(trigger.targetEvents);
    wake(trigger);
    run(6);
    // One call per delay plus the frame it takes to schedule the next.
    EXPECT_GE(probe.count(), 11);
    EXPECT_LE(probe.count(), 12);
}

TEST_F(LifecycleTriggersTest, OnFrameWithoutDelayRunsOncePerFrame) {
    G_AddOnFrame& trigger = build<G_AddOnFrame>("EveryFrame");
    trigger.delayTime = 0;
    callProbe(trigger.targetEvents);
    wake(trigger);
    engine.runFrames(30);
    EXPECT_GE(probe.count(), 29);
    EXPECT_LE(probe.count(), 30);
}

TEST_F(LifecycleTriggersTest, OnActivateToggledWithinItsDelayRunsOnce) {
    G_AddOnActivate& trigger = build<G_AddOnActivate>("Toggled");
    callProbe(trigger.targetEvents);
    wake(trigger);
    run(0.05);
    trigger.object().setActive(false);
    trigger.object().setActive(true);
    run(0.5);
    EXPECT_EQ(probe.count(), 1);
}

TEST_F(LifecycleTriggersTest, OnActivateCanBeCancelled) {
    G_AddOnActivate& trigger = build<G_AddOnActivate>("Cancelled");
    callProbe(trigger.targetEvents);
    wake(trigger);
    trigger.OnTriggerDisableListner();
    run(0.5);
    EXPECT_EQ(probe.count(), 0);
}

TEST_F(LifecycleTriggersTest, OnDeactivateRunsAlthoughItsObjectIsInactive) {
    G_AddOnDeactivate& trigger = build<G_AddOnDeactivate>("Leaving");
    callProbe(trigger.targetEvents);
    wake(trigger);
    run(0.5);
    EXPECT_EQ(probe.count(), 0);
    trigger.object().setActive(false);
    run(0.5);
    EXPECT_EQ(probe.count(), 1);
}

TEST_F(LifecycleTriggersTest, IdleTriggersAreNotVisitedEachFrame) {
    const TypeInfo& onActivate = Registry::typeOf<G_AddOnActivate>();
    EXPECT_EQ(onActivate.hooks, 0u);
    EXPECT_EQ(Registry::typeOf<G_AddOnFrame>().hooks, static_cast<uint32_t>(HookFrame));
}

} // namespace
} // namespace seaside::kit::test
