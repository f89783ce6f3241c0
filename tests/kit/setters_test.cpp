// The value setters: what the fixed-value setters write when their scheduled action runs, the
// authoring fault of a reference without its variable, the switch, the counters, the random
// integer, the percentage and the float interpolation.
#include "kit_fixture.h"

#include "kit/getset/G_AddSetBoolean.h"
#include "kit/getset/G_AddSetCounterFloat.h"
#include "kit/getset/G_AddSetCounterInteger.h"
#include "kit/getset/G_AddSetFloat.h"
#include "kit/getset/G_AddSetInteger.h"
#include "kit/getset/G_AddSetMathLerpFloat.h"
#include "kit/getset/G_AddSetMathLerpInteger.h"
#include "kit/getset/G_AddSetNumberToPercent.h"
#include "kit/getset/G_AddSetPointToPercentage.h"
#include "kit/getset/G_AddSetRandomInteger.h"
#include "kit/getset/G_AddSetString.h"
#include "kit/getset/G_AddSetSwitchBoolean.h"
#include "kit/getset/G_AddSetVector3.h"

#include <cmath>
#include <limits>
#include <set>

namespace seaside::kit::test {
namespace {

template <class E> E maskOf(std::initializer_list<E> moments) {
    uint32_t bits = 0;
    for (E m : moments) bits |= 1u << static_cast<int32_t>(m);
    return static_cast<E>(bits);
}

class SettersTest : public KitTest {
protected:
    Var_Integer& target = engine.assets().create<Var_Integer>("I_Target");

    G_AddSetInteger& integerSetter(std::initializer_list<G_AddSetInteger::TimerEvent> moments, int32_t value,
                                   const std::string& name = "Setter") {
        G_AddSetInteger& setter = build<G_AddSetInteger>(name);
        setter.selectTriggerEvent = maskOf(moments);
        setter.targetVariable = &target;
        setter.newValue.constantValue = value;
        return setter;
    }
};

using Int = G_AddSetInteger::TimerEvent;

TEST_F(SettersTest, ActivationAndAnEarlyEntryCallWriteOnceAtTheFirstDelay) {
    target.Value = -1;
    G_AddSetInteger& setter = integerSetter({Int::OnActivate, Int::OnTrigger}, 42);
    const double activatedAt = now();
    wake(setter);
    run(0.05);
    setter.OnTriggerSetInteger();
    while (target.Value != 42 && now() < 1) engine.frame();
    expectDueAt(now(), activatedAt, 0.1);

    target.Value = -1;
    run(0.5);
    EXPECT_EQ(target.Value, -1) << "the second call was absorbed, not queued";
}

TEST_F(SettersTest, TheValueIsReadWhenTheActionRuns) {
    Var_Integer& source = engine.assets().create<Var_Integer>("I_Source");
    G_AddSetInteger& setter = integerSetter({Int::OnActivate}, 0);
    setter.newValue.useConstant = false;
    setter.newValue.variable = &source;
    source.Value = 1;
    wake(setter);
    source.Value = 2;
    run(0.2);
    EXPECT_EQ(target.Value, 2);
}

TEST_F(SettersTest, OnDeactivateWritesAfterEachDeactivationWhileInactive) {
    G_AddSetInteger& setter = integerSetter({Int::OnDeactivate}, 7);
    wake(setter);
    run(0.2);
    EXPECT_EQ(target.Value, 0) << "activation is not selected";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        target.Value = 0;
        setter.object().setActive(false);
        run(0.2);
        EXPECT_EQ(target.Value, 7);
        setter.object().setActive(true);
    }
}

TEST_F(SettersTest, AnAbsentTargetMakesTheActionDoNothing) {
    LogCapture log;
    G_AddSetInteger& setter = integerSetter({Int::OnActivate}, 7);
    setter.targetVariable = nullptr;
    wake(setter);
    run(0.2);
    EXPECT_FALSE(setter.isPending("TriggerSetValue")) << "the call still happened";
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettersTest, AReferenceWithoutItsVariableIsReportedOnceAndEverythingKeepsRunning) {
    LogCapture log;
    G_AddSetInteger& faulty = integerSetter({Int::OnActivate}, 0, "FaultySetter");
    faulty.newValue.useConstant = false;
    Var_Integer& other = engine.assets().create<Var_Integer>("I_Other");
    G_AddSetInteger& healthy = integerSetter({Int::OnActivate}, 5, "HealthySetter");
    healthy.targetVariable = &other;
    target.Value = -1;
    wake(faulty);
    wake(healthy);
    run(0.2);

    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "G_AddSetInteger"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "FaultySetter"));
    EXPECT_EQ(target.Value, -1) << "the write was abandoned";
    EXPECT_EQ(other.Value, 5);

    // The faulty component itself keeps running: its next moment fires and faults again.
    faulty.object().setActive(false);
    faulty.object().setActive(true);
    run(0.2);
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}

TEST_F(SettersTest, TheBooleanSetterWritesThroughItsIndexTwoEntryPoint) {
    using Bool = G_AddSetBoolean::TimerEvent;
    Var_Boolean& flag = engine.assets().create<Var_Boolean>("B_Flag");
    G_AddSetBoolean& setter = build<G_AddSetBoolean>("BooleanSetter");
    setter.selectTriggerEvent = maskOf({Bool::OnTrigger});
    setter.targetVariable = &flag;
    setter.newValue.constantValue = true;
    wake(setter);
    run(0.2);
    EXPECT_FALSE(flag.Value);
    setter.OnTriggerSetBoolean();
    run(0.2);
    EXPECT_TRUE(flag.Value);
}

TEST_F(SettersTest, TheStringSetterWritesItsTargetOnWhicheverSideItUses) {
    using Str = G_AddSetString::TimerEvent;
    Var_String& shared = engine.assets().create<Var_String>("S_Shared");
    shared.Value = "before";
    for (bool useConstant : {true, false}) {
        SCOPED_TRACE(useConstant ? "constant target" : "variable target");
        G_AddSetString& setter = build<G_AddSetString>("StringSetter");
        setter.selectTriggerEvent = maskOf({Str::OnActivate});
        setter.targetVariable.useConstant = useConstant;
        setter.targetVariable.variable = &shared;
        setter.newValue.constantValue = "after";
        wake(setter);
        run(0.2);
        EXPECT_EQ(setter.targetVariable.Value(), "after");
        EXPECT_EQ(shared.Value, useConstant ? "before" : "after");
    }
}

TEST_F(SettersTest, TheVector3SetterWritesAllThreeComponents) {
    using Vec = G_AddSetVector3::TimerEvent;
    Var_Vector3& position = engine.assets().create<Var_Vector3>("V3_Position");
    position.Value = {9, 9, 9};
    G_AddSetVector3& setter = build<G_AddSetVector3>("VectorSetter");
    setter.selectTriggerEvent = maskOf({Vec::OnTrigger});
    setter.targetVariable = &position;
    setter.newValue.constantValue = {1, 2, 3};
    wake(setter);
    setter.OnTriggerSetValue();
    run(0.2);
    EXPECT_EQ(position.Value, (Vector3{1, 2, 3}));
}

@@NEW@@
} // namespace
} // namespace seaside::kit::test
