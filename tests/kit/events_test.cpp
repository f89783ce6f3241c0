// Game events and listeners: registration while active, raising from last to first, the
// answer's condition read at the raise, and one answer per raise.
#include "kit_fixture.h"

#include "kit/events/E_GameEvent.h"
#include "kit/events/G_AddEventListener.h"

namespace seaside::kit::test {
namespace {

using Condition = G_AddEventListener::conditionType;

// All listeners built here wait on one shared event and answer by leaving their mark in the probe,
// so the order of marks shows the order of answers.
class EventsTest : public KitTest {
protected:
    // Everything is wired before waking, because a listener registers with its event as it becomes
    // active. The order of calls to this helper is therefore the order of registration.
    G_AddEventListener& listener(const std::string& name, int32_t mark, Condition condition = Condition::NoCondition,
                                 float delay = 0.0f) {
        G_AddEventListener& l = build<G_AddEventListener>(name);
        l.targetEvent = &event;
        l.selectCondition = condition;
        l.delayTime.constantValue = delay;
        callProbe(l.responseEvents, mark);
        wake(l);
        return l;
    }
    E_GameEvent& event = engine.assets().create<E_GameEvent>("E_LevelStarted");
};

TEST_F(EventsTest, ListenersAnswerFromTheLastRegisteredToTheFirst) {
    listener("A", 1);
    listener("B", 2);
    listener("C", 3);
    event.TriggerEvent();
    EXPECT_TRUE(probe.marks.empty()) << "a raise only schedules";
    // Even an answer with no delay needs a frame to run.
    engine.frame();
    EXPECT_EQ(probe.marks, (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(EventsTest, OnlyActiveListenersAreRegistered) {
    G_AddEventListener& a = listener("A", 1);
    listener("B", 2);
    // Deactivating takes A out at once, before the raise. The list goes from A, B to B alone, and
    // to B, A after reactivation.
    a.object().setActive(false);
    event.TriggerEvent();
    engine.frame();
    EXPECT_EQ(probe.marks, std::vector<int32_t>{2});

    a.object().setActive(true);
    ASSERT_EQ(event.listeners.size(), 2u);
    EXPECT_EQ(event.listeners.back().get(), &a) << "registered again, now last";
}

TEST_F(EventsTest, RegisteringTwiceAndUnregisteringAStrangerChangeNothing) {
    G_AddEventListener& a = listener("A", 1);
    // Built but not woken, so it has not registered itself and removing it must find nothing to
    // remove.
    G_AddEventListener& stranger = build<G_AddEventListener>("Stranger");
    event.RegisterEvent(&a);
    event.UnRegisterEvent(&stranger);
    ASSERT_EQ(event.listeners.size(), 1u);
    EXPECT_EQ(event.listeners[0].get(), &a);
}

TEST_F(EventsTest, TheConditionIsReadAtTheRaise) {
    Var_Boolean& ready = engine.assets().create<Var_Boolean>("B_Ready");
    G_AddEventListener& l = listener("Conditional", 1, Condition::UseCondition, 0.5f);
    l.responseCondition.useConstant = false;
    l.responseCondition.variable = &ready;

    // The variable is false at this moment. Turning true within the 0.5 s delay must not bring the
    // answer back.
    event.TriggerEvent();
    ready.Value = true;  // too late for this raise
    run(1);
    EXPECT_EQ(probe.count(), 0);

    // The variable is still true from the step above, so this raise is accepted, and the later
    // change to false must not cancel it.
    event.TriggerEvent();
    ready.Value = false;  // the answer is already scheduled
    run(1);
    EXPECT_EQ(probe.count(), 1);
}

TEST_F(EventsTest, EveryRaiseWithinTheDelayIsAnswered) {
    listener("A", 1, Condition::NoCondition, 0.5f);
    // The raises come at about 0, 0.1 and 0.2 s, all before the first answer is due at 0.5 s.
    // Three answers are expected, so a new raise must neither replace nor restart one that is
    // pending.
    for (int i = 0; i < 3; ++i) {
        event.TriggerEvent();
        run(0.1);
    }
    run(1);
    EXPECT_EQ(probe.count(), 3);
}

TEST_F(EventsTest, ANothingListenerNeverAnswers) {
    G_AddEventListener& l = listener("Silent", 1, Condition::Nothing);
    event.TriggerEvent();
    // Calling the listener directly goes past the event, yet the Nothing condition still holds the
    // answer back.
    l.OnTriggerEvent();
    run(1);
    EXPECT_EQ(probe.count(), 0);
}

TEST_F(EventsTest, AListenerWithoutAnEventAnswersOnlyWhenCalledDirectly) {
    // Built by hand because the fixture's helper would assign the event.
    G_AddEventListener& l = build<G_AddEventListener>("Unwired");
    l.selectCondition = Condition::NoCondition;
    callProbe(l.responseEvents, 1);
    wake(l);
    event.TriggerEvent();
    engine.frame();
    EXPECT_EQ(probe.count(), 0);

    ResponseList direct;
    ASSERT_TRUE(direct.add(l, "OnTriggerEvent"));
    direct.invoke();
    engine.frame();
    EXPECT_EQ(probe.count(), 1);
}

TEST_F(EventsTest, AResponseListRaisesTheEventAsset) {
    listener("A", 1);
    ResponseList raise;
    ASSERT_TRUE(raise.add(event, "TriggerEvent"));
    raise.invoke();
    engine.frame();
    EXPECT_EQ(probe.count(), 1);
}

TEST_F(EventsTest, ADestroyedListenerIsGoneFromTheEvent) {
    G_AddEventListener& doomed = listener("Doomed", 1, Condition::NoCondition, 0.5f);
    listener("Survivor", 2, Condition::NoCondition, 0.5f);
    event.TriggerEvent();  // Doomed's answer is pending when it dies
    engine.destroy(doomed.object());
    // The destroyed object is gone once a frame has ended, so the list is checked after this one.
    engine.frame();
    EXPECT_EQ(event.listeners.size(), 1u);
    event.TriggerEvent();
    run(1);
    // Survivor answers both raises. Mark 1 is absent, so the answer Doomed had pending from the
    // first raise died with it.
    EXPECT_EQ(probe.marks, (std::vector<int32_t>{2, 2}));
}

TEST_F(EventsTest, AFaultInOneAnswerLeavesTheOtherListenersAnswering) {
    LogCapture log;
    listener("First", 1);
    G_AddEventListener& broken = listener("Broken", 2, Condition::UseCondition);
    broken.responseCondition.useConstant = false;  // and no variable
    listener("Last", 3);
    event.TriggerEvent();
    engine.frame();
    // Answers run from last to first, so the broken listener's turn falls between the other two.
    // Mark 1 after mark 3 shows that its fault did not stop the rest.
    EXPECT_EQ(probe.marks, (std::vector<int32_t>{3, 1}));
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "G_AddEventListener"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Broken"));
}

} // namespace
} // namespace seaside::kit::test
