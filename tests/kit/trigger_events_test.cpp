// G_AddSetTriggerEvents: a guarded, delayed response list with one pending call at most.
#include "kit_fixture.h"

#include "kit/getset/G_AddSetTriggerEvents.h"

namespace seaside::kit::test {
namespace {

// Holds one woken trigger with a 0.5 s delay whose condition reads the condition variable, so a
// test opens or shuts the guard by writing condition.Value.
class TriggerEventsTest : public KitTest {
protected:
    // The two members below are initialised before this body runs, so their fields can be set
    // here. wake comes last so that the component starts with its condition, delay and response
    // list in place.
    TriggerEventsTest() {
        trigger.delayTime.constantValue = 0.5f;
        trigger.triggerCondition.useConstant = false;
        trigger.triggerCondition.variable = &condition;
        callProbe(trigger.triggerEvents);
        wake(trigger);
    }
    Var_Boolean& condition = engine.assets().create<Var_Boolean>("B_Condition");
    G_AddSetTriggerEvents& trigger = build<G_AddSetTriggerEvents>("Trigger");
};

TEST_F(TriggerEventsTest, RequestsAreIgnoredWhileTheConditionReadsFalse) {
    trigger.OnTriggerTargetEvents();
    run(1);
    EXPECT_EQ(probe.count(), 0);

    condition.Value = true;
    const double requestedAt = now();
    trigger.OnTriggerTargetEvents();
    run(1);
    ASSERT_EQ(probe.count(), 1);
    expectDueAt(probe.times[0], requestedAt, 0.5);
}

TEST_F(TriggerEventsTest, TwoQuickRequestsInvokeTheListOnce) {
    condition.Value = true;
    trigger.OnTriggerTargetEvents();
    // 0.2 s is inside the 0.5 s delay, so the second request arrives while the first call is still
    // pending and must be dropped.
    run(0.2);
    trigger.OnTriggerTargetEvents();
    run(1);
    EXPECT_EQ(probe.count(), 1);
}

TEST_F(TriggerEventsTest, DisablingCancelsThePendingCallAndIsHarmlessOtherwise) {
    condition.Value = true;
    // Nothing is pending yet, so this first cancel must neither fail nor block the request that
    // follows.
    trigger.OnTriggerDisableListner();
    trigger.OnTriggerTargetEvents();
    run(0.2);
    trigger.OnTriggerDisableListner();
    run(1);
    EXPECT_EQ(probe.count(), 0);

    // A cancel is not a lasting switch: the next request schedules a call as before.
    trigger.OnTriggerTargetEvents();
    run(1);
    EXPECT_EQ(probe.count(), 1);
}

TEST_F(TriggerEventsTest, ResponseListsReachItsEntryPointsByName) {
    condition.Value = true;
    ResponseList list;
    ASSERT_TRUE(list.add(trigger, "OnTriggerTargetEvents"));
    list.invoke();
    run(1);
    EXPECT_EQ(probe.count(), 1);
}

} // namespace
} // namespace seaside::kit::test
