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

// Each moment's number is used as a bit position, so moments numbered 1 and 3 give 2 + 8 = 10. The
// numbers must lie between 0 and 31, and the result need not match any single enumerator.
template <class E> E maskOf(std::initializer_list<E> moments) {
    uint32_t bits = 0;
    for (E m : moments) bits |= 1u << static_cast<int32_t>(m);
    return static_cast<E>(bits);
}

// The integer setters built here share one target, so a test with two of them redirects one if it
// must tell their writes apart.
class SettersTest : public KitTest {
protected:
    Var_Integer& target = engine.assets().create<Var_Integer>("I_Target");

    // The setter is returned asleep, which lets a test change fields or note the time before
    // activation schedules anything. Its delay is left at the default, which the first test finds
    // to be 0.1 s.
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
    // Half of the delay has passed, so the entry call arrives while the write from activation is
    // still pending.
    run(0.05);
    setter.OnTriggerSetInteger();
    while (target.Value != 42 && now() < 1) engine.frame();
    // The write is due 0.1 s after activation. Had the entry call restarted the wait, it would
    // come at about 0.15 s.
    expectDueAt(now(), activatedAt, 0.1);

    // Putting -1 back makes any later write visible, since a repeated 42 would otherwise go
    // unnoticed.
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
    // Changed while the write is pending: a setter that had taken the value at activation would
    // write 1.
    source.Value = 2;
    run(0.2);
    EXPECT_EQ(target.Value, 2);
}

// The write lands while the object is inactive, so deactivation must not cancel the scheduled
// action.
TEST_F(SettersTest, OnDeactivateWritesAfterEachDeactivationWhileInactive) {
    G_AddSetInteger& setter = integerSetter({Int::OnDeactivate}, 7);
    wake(setter);
    run(0.2);
    EXPECT_EQ(target.Value, 0) << "activation is not selected";
    // The second round shows that the moment works again after a reactivation. The target is
    // cleared first so that the 7 of the previous round cannot pass for a new write.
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
    // Nothing is pending any more, so the action did run and found no target. The empty log
    // separates this quiet case from the reported fault of the next test.
    EXPECT_FALSE(setter.isPending("TriggerSetValue")) << "the call still happened";
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettersTest, AReferenceWithoutItsVariableIsReportedOnceAndEverythingKeepsRunning) {
    LogCapture log;
    G_AddSetInteger& faulty = integerSetter({Int::OnActivate}, 0, "FaultySetter");
    faulty.newValue.useConstant = false;
    // A second target keeps the two results apart: I_Target must stay untouched while I_Other
    // receives its 5.
    Var_Integer& other = engine.assets().create<Var_Integer>("I_Other");
    G_AddSetInteger& healthy = integerSetter({Int::OnActivate}, 5, "HealthySetter");
    healthy.targetVariable = &other;
    target.Value = -1;
    // The faulty setter is woken first, so a fault that stopped the remaining actions would show
    // as a missing write from the healthy one.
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
    // The count is cumulative: one error from the first activation and one from the second.
    // Deactivation adds none because it is not a selected moment.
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
    // Only OnTrigger is in the mask, so waking and waiting past the delay must leave the flag
    // false.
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
    // The order of the rows matters. The constant row expects the shared variable to still read
    // "before", and the variable row then overwrites it for good.
    for (bool useConstant : {true, false}) {
        SCOPED_TRACE(useConstant ? "constant target" : "variable target");
        G_AddSetString& setter = build<G_AddSetString>("StringSetter");
        setter.selectTriggerEvent = maskOf({Str::OnActivate});
        // The target is itself a reference here and not a plain variable pointer, so the write has
        // to follow whichever side useConstant selects.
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
    // No component starts at its new value, so one that was skipped would still read 9.
    position.Value = {9, 9, 9};
    G_AddSetVector3& setter = build<G_AddSetVector3>("VectorSetter");
    setter.selectTriggerEvent = maskOf({Vec::OnTrigger});
    setter.targetVariable = &position;
    setter.newValue.constantValue = {1, 2, 3};
    wake(setter);
    setter.OnTriggerSetValue();
    run(0.2);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(position.Value, (Vector3{1, 2, 3}));
}

// Registry shapes of the setters this file covers: scenes reach them by these names.
struct Shape {
    // A function pointer is stored so that the type is looked up in the loop, when its row is
    // checked.
    const TypeInfo& (*type)();
    const char* qualifiedName;
    std::vector<std::string> fields;
    std::vector<std::string> entryPoints;
    std::vector<std::string> actions;
    // Pairs a field name with its enumerator names in order, and stays empty for types without
    // such a field.
    std::vector<std::pair<std::string, std::vector<std::string>>> choices;  // single-choice enum fields
};


const std::vector<std::string> kNothingOnTrigger = {"Nothing", "OnTrigger"};
const std::vector<std::string> kCounterTypes = {"Nothing", "Increment", "Decrement"};
// The counters put UseLocal before UseReference. The switch has them the other way round, so its
// row spells out its own list.
const std::vector<std::string> kCounterVariableTypes = {"Nothing", "UseLocal", "UseReference"};

// Names and lists are compared whole and in order, so adding, moving or renaming a field, entry
// point or action fails here until its row follows. No engine is needed, as only the registered
// descriptions are read.
TEST(SetterShapes, AreRegisteredUnderTheirNamesWithTheirFieldsInOrder) {
    const Shape shapes[] = {
        {&Registry::typeOf<G_AddSetFloat>, "Tarvell.GetSet.G_AddSetFloat",
         {"selectTriggerEvent", "targetVariable", "newValue", "triggerTime"}, {"OnTriggerSetValue"},
         {"TriggerSetValue"}, {{"selectTriggerEvent", kNothingOnTrigger}}},
        {&Registry::typeOf<G_AddSetSwitchBoolean>, "Tarvell.GetSet.G_AddSetSwitchBoolean",
         {"selectTriggerEvent", "selectVariableType", "targetVariable", "initialValue", "delayTime",
          "targetPositiveEvents", "targetNegativeEvents", "targetPositiveGroupEvents", "targetNegativeGroupEvents",
          "isActive"},
         {"OnTriggerSwitchValue", "OnTriggerGroupOffEvents"},
         {"TriggerPositiveEvents", "TriggerNegativeEvents"},
         {{"selectTriggerEvent", kNothingOnTrigger},
          {"selectVariableType", {"Nothing", "UseReference", "UseLocal"}}}},
        {&Registry::typeOf<G_AddSetCounterFloat>, "Tarvell.GetSet.G_AddSetCounterFloat",
         {"selectCounterType", "selectUseVariable", "targetVariable", "targetValue", "targetEvents"},
         {"OnTriggerSetCounter"}, {},
         {{"selectCounterType", kCounterTypes}, {"selectUseVariable", kCounterVariableTypes}}},
        {&Registry::typeOf<G_AddSetCounterInteger>, "Tarvell.GetSet.G_AddSetCounterInteger",
         {"selectCounterType", "selectUseVariable", "targetVariable", "targetValue", "targetEvents"},
         {"OnTriggerSetCounter"}, {},
         {{"selectCounterType", kCounterTypes}, {"selectUseVariable", kCounterVariableTypes}}},
        {&Registry::typeOf<G_AddSetRandomInteger>, "Tarvell.GetSet.G_AddSetRandomInteger",
         {"minValue", "maxValue", "targetInteger", "delayTime", "targetEvents"}, {"OnTriggerSetRandomInteger"},
         {"TriggerEvents"}, {}},
        {&Registry::typeOf<G_AddSetNumberToPercent>, "Tarvell.GetSet.G_AddSetNumberToPercent",
         {"selectTriggerEvent", "currentValue", "maximumValue", "devidedValue", "calculatedValue"},
         {"OnTriggerCalculatePercentage"}, {}, {{"selectTriggerEvent", kNothingOnTrigger}}},
        {&Registry::typeOf<G_AddSetMathLerpFloat>, "Tarvell.GetSet.G_AddSetMathLerpFloat",
         {"selectTriggerEvent", "targetVariable", "currentValue", "targetValue", "lerpTime", "targetEvents",
          "isEnableLerp", "targetTime"},
         {"OnTriggerLerpValue"}, {}, {{"selectTriggerEvent", kNothingOnTrigger}}},
        {&Registry::typeOf<G_AddSetPointToPercentage>, "Tarvell.GetSet.G_AddSetPointToPercentage",
         {"selectTriggerEvent", "lerpTime", "minValue", "maxValue"}, {}, {},
         {{"selectTriggerEvent", {"Nothing", "OnFrame"}}}},
        {&Registry::typeOf<G_AddSetMathLerpInteger>, "Tarvell.GetSet.G_AddSetMathLerpInteger", {}, {}, {}, {}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.qualifiedName);
        const TypeInfo& type = shape.type();
        EXPECT_EQ(type.qualifiedName, shape.qualifiedName);
        // The menu path is the common prefix plus the type's short name, so it does not need a
        // column in the table.
        EXPECT_EQ(type.menuPath, "_Tarvell/GetSet/" + type.shortName);
        EXPECT_EQ(namesOf(type.fields), shape.fields);
        EXPECT_EQ(namesOf(type.entryPoints), shape.entryPoints);
        EXPECT_EQ(namesOf(type.actions), shape.actions);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        for (const FieldInfo& field : type.fields) EXPECT_EQ(field.hint.rfind("HINT: ", 0), 0u) << field.name;
        for (const auto& [name, members] : shape.choices) {
            const FieldInfo* field = type.field(name);
            // A fatal check is needed because the lines after it dereference the field.
            ASSERT_NE(field, nullptr) << name;
            EXPECT_EQ(field->kind(), ValueKind::Enum) << name;
            // The integer, boolean and string setters take their moments as a mask. The choices
            // here hold one value, so they must not be registered as masks.
            EXPECT_FALSE(field->mask) << name << " is a single choice";
            EXPECT_EQ(field->enumNames, members) << name;
        }
        EXPECT_TRUE(type.cloneComponent);
    }
    const FieldInfo* delay = Registry::typeOf<G_AddSetFloat>().field("triggerTime");
    EXPECT_TRUE(delay->hasRange);
    EXPECT_EQ(delay->rangeMin, 0);
    EXPECT_EQ(delay->rangeMax, 1000);
}

// Both moments give the same result, because this entry point does not consult selectTriggerEvent
// before it schedules the write.
TEST_F(SettersTest, TheFloatSetterWritesOnEveryCallWhateverItsMomentSays) {
    using Moment = G_AddSetFloat::TriggerEvent;
    Var_Float& level = engine.assets().create<Var_Float>("F_Level");
    Var_Float& source = engine.assets().create<Var_Float>("F_Source");
    for (Moment moment : {Moment::Nothing, Moment::OnTrigger}) {
        SCOPED_TRACE(static_cast<int>(moment));
        G_AddSetFloat& setter = build<G_AddSetFloat>("FloatSetter");
        setter.selectTriggerEvent = moment;
        setter.targetVariable = &level;
        setter.newValue.useConstant = false;
        setter.newValue.variable = &source;
        wake(setter);

        // The default delay of 0 still goes through the scheduler.
        level.Value = -1;
        source.Value = 1;
        setter.OnTriggerSetValue();
        // The target still reads -1 straight after the call and changes only in the next frame, so
        // callers cannot rely on the value at once.
        EXPECT_EQ(level.Value, -1);
        engine.frame();
        EXPECT_EQ(level.Value, 1);

        // A call while the write is pending adds nothing; the write reads the value when it runs.
        setter.triggerTime = 0.2f;
        level.Value = -1;
        const double calledAt = now();
        setter.OnTriggerSetValue();
        run(0.1);
        // The source changes halfway through the wait, before the second call. The single write at
        // 0.2 s must therefore carry 2 while keeping the first call's due time.
        source.Value = 2;
        setter.OnTriggerSetValue();
        while (level.Value == -1 && now() < 1) engine.frame();
        expectDueAt(now(), calledAt, 0.2);
        EXPECT_EQ(level.Value, 2);
        level.Value = -1;
        run(0.5);
        EXPECT_EQ(level.Value, -1) << "the second call was absorbed";
    }
}

// ---- The switch ---------------------------------------------------------------------------------

class SetterSwitchTest : public KitTest {
protected:
    using Mode = G_AddSetSwitchBoolean::VariableType;
    using Moment = G_AddSetSwitchBoolean::TimerEvent;
    // A separate mark for each list lets one probe record both which list ran and in what order.
    enum Mark : int32_t { Positive = 1, Negative, PositiveGroup, NegativeGroup };
    static constexpr float kDelay = 0.5f;

    Var_Boolean& flag = engine.assets().create<Var_Boolean>("B_Switch");

    // The reference points at the flag even in local mode, so tests can see what that mode does to
    // the variable. The switch is returned asleep because activation already changes state and
    // schedules a list.
    G_AddSetSwitchBoolean& switchOf(Mode mode, bool initial, Moment moment = Moment::OnTrigger) {
        G_AddSetSwitchBoolean& s = build<G_AddSetSwitchBoolean>("Switch");
        s.selectTriggerEvent = moment;
        s.selectVariableType = mode;
        s.targetVariable.useConstant = false;
        s.targetVariable.variable = &flag;
        s.initialValue = initial;
        s.delayTime.constantValue = kDelay;
        callProbe(s.targetPositiveEvents, Positive);
        callProbe(s.targetNegativeEvents, Negative);
        callProbe(s.targetPositiveGroupEvents, PositiveGroup);
        callProbe(s.targetNegativeGroupEvents, NegativeGroup);
        return s;
    }
    // Clears only what was recorded. The clock runs on, so each case measures from its own
    // activation time.
    void forgetMarks() {
        probe.marks.clear();
        probe.times.clear();
    }
};

// Activation stores the inverse of the initial value in both places and then flips the one the
// mode uses, which brings it back to the initial value and schedules the matching list.
TEST_F(SetterSwitchTest, ActivationEndsOnTheInitialValueAndSchedulesItsList) {
    struct Case {
        Mode mode;
        bool initial;
        bool variableAfter;  // the local mode leaves the variable on the inverse
        bool localAfter;     // the reference mode leaves the local state on the inverse
        int32_t list;
    };
    // In the first row both states start as true, the inverse of false. The flip returns the
    // variable to false, leaves isActive at true and schedules the negative list.
    const Case cases[] = {
        {Mode::UseReference, false, false, true, Negative},
        {Mode::UseReference, true, true, false, Positive},
        {Mode::UseLocal, false, true, false, Negative},
        {Mode::UseLocal, true, false, true, Positive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", initial " << c.initial);
        forgetMarks();
        G_AddSetSwitchBoolean& s = switchOf(c.mode, c.initial);
        const double activatedAt = now();
        wake(s);
        // Checked before a frame has run: the states settle within activation itself, and only the
        // list waits for the delay.
        EXPECT_EQ(flag.Value, c.variableAfter);
        EXPECT_EQ(s.isActive, c.localAfter);
        run(kDelay + 0.1);
        // Comparing the whole record also rules out a second list or a group list.
        ASSERT_EQ(probe.marks, std::vector<int32_t>{c.list});
        expectDueAt(probe.times[0], activatedAt, kDelay);
    }
}

TEST_F(SetterSwitchTest, AFlipSchedulesTheNewStatesListAndTheGroupEntryFiresAtOnceWithoutFlipping) {
    for (Mode mode : {Mode::UseReference, Mode::UseLocal}) {
        SCOPED_TRACE(static_cast<int>(mode));
        forgetMarks();
        G_AddSetSwitchBoolean& s = switchOf(mode, false);
        wake(s);
        // Lets the negative list from activation run first, which is why it heads the record
        // below.
        run(kDelay + 0.1);
        const bool variableBefore = flag.Value;
        s.OnTriggerSwitchValue();
        // Each mode keeps its state in a different place, so the check has to look where this mode
        // writes.
        const bool state = mode == Mode::UseReference ? flag.Value : s.isActive;
        EXPECT_TRUE(state);
        if (mode == Mode::UseLocal) {
            EXPECT_EQ(flag.Value, variableBefore) << "the local flip leaves the variable";
        }
        run(kDelay + 0.1);
        EXPECT_EQ(probe.marks, (std::vector<int32_t>{Negative, Positive}));

        // The state is true at this point, so the positive group is chosen. No frame passes before
        // the check, so a delayed call would fail it.
        s.OnTriggerGroupOffEvents();
        EXPECT_EQ(probe.marks.back(), PositiveGroup) << "fired inside the call";
        // This flip makes the state false and queues the negative list. That list is still waiting
        // when the last mark is read, so the mark can only be the group's.
        s.OnTriggerSwitchValue();
        s.OnTriggerGroupOffEvents();
        EXPECT_EQ(probe.marks.back(), NegativeGroup);
        EXPECT_FALSE(mode == Mode::UseReference ? flag.Value : s.isActive) << "the group entry did not flip";
        run(kDelay + 0.1);  // the last flip's list, before the next case
    }
}

// Activation and the two flips happen within one frame and give true, false, true. The second
// positive list is queued although the first is still pending, whereas a setter would absorb the
// repeated call.
TEST_F(SetterSwitchTest, QuickFlipsQueueOneListEach) {
    G_AddSetSwitchBoolean& s = switchOf(Mode::UseLocal, true);
    wake(s);
    s.OnTriggerSwitchValue();
    s.OnTriggerSwitchValue();
    run(kDelay + 0.1);
    EXPECT_EQ(probe.marks, (std::vector<int32_t>{Positive, Negative, Positive}));
}

// Activation stores the inverse in any case, but the flip that would undo it depends on the
// moment. With Nothing selected the variable stays inverted.
TEST_F(SetterSwitchTest, WithoutOnTriggerActivationStillInvertsButNothingFlipsOrFires) {
    G_AddSetSwitchBoolean& s = switchOf(Mode::UseReference, false, Moment::Nothing);
    wake(s);
    EXPECT_TRUE(flag.Value) << "the inverse of the initial value";
    s.OnTriggerSwitchValue();
    EXPECT_TRUE(flag.Value);
    run(kDelay + 0.1);
    EXPECT_TRUE(probe.marks.empty());
    // The variable holds true, so the positive group fires even though the ordinary flip is
    // blocked.
    s.OnTriggerGroupOffEvents();
    EXPECT_EQ(probe.marks, std::vector<int32_t>{PositiveGroup}) << "the group entry ignores the moment";
}

// With no state selected, neither the flip nor the group entry has anything to act on. The
// variable still ends up true, because activation stores the inverse of false before the mode
// matters.
TEST_F(SetterSwitchTest, ModeNothingSwitchesAndFiresNothing) {
    G_AddSetSwitchBoolean& s = switchOf(Mode::Nothing, false);
    wake(s);
    s.OnTriggerSwitchValue();
    s.OnTriggerGroupOffEvents();
    run(kDelay + 0.1);
    EXPECT_TRUE(probe.marks.empty());
    EXPECT_TRUE(flag.Value);
}

TEST_F(SetterSwitchTest, EveryActivationStartsAgainFromTheInitialValue) {
    G_AddSetSwitchBoolean& s = switchOf(Mode::UseReference, false);
    wake(s);
    s.OnTriggerSwitchValue();
    run(kDelay + 0.1);
    ASSERT_TRUE(flag.Value);
    s.object().setActive(false);
    s.object().setActive(true);
    EXPECT_FALSE(flag.Value);
    run(kDelay + 0.1);
    // The marks come from the first activation, the flip and the second activation. The last is
    // negative because the flipped state was discarded.
    EXPECT_EQ(probe.marks, (std::vector<int32_t>{Negative, Positive, Negative}));
}

// ---- Counters -----------------------------------------------------------------------------------

class SetterCounterTest : public KitTest {
protected:
    Var_Integer& total = engine.assets().create<Var_Integer>("I_Total");
    Var_Float& amount = engine.assets().create<Var_Float>("F_Amount");

    // The step takes the type of the variable's value, so one helper serves both the integer and
    // the float counter. The counter is awake when returned, and its list is connected to the
    // shared probe.
    template <class Counter, class Variable>
    Counter& counterOf(Variable& target, typename Counter::VariableType mode, typename Counter::CounterType kind,
                       decltype(Variable::Value) step) {
        Counter& c = build<Counter>("Counter");
        c.selectUseVariable = mode;
        c.selectCounterType = kind;
        c.targetVariable = &target;
        c.targetValue.constantValue = step;
        callProbe(c.targetEvents);
        wake(c);
        return c;
    }

    // Each case leaves the variable alone and skips the events.
    template <class Counter, class Variable> void expectIgnored(Variable& target) {
        using Kind = typename Counter::CounterType;
        using Mode = typename Counter::VariableType;
        struct Case {
            const char* what;
            Kind kind;
            Mode mode;
            bool hasTarget;
        };
        // Each row spoils one setting and keeps the others valid, so a failure points at that
        // setting. The value 7 is no enumerator and must be ignored just like Nothing.
        const Case cases[] = {
            {"counter type Nothing", Kind::Nothing, Mode::UseLocal, true},
            {"unknown counter type", static_cast<Kind>(7), Mode::UseReference, true},
            {"variable type Nothing", Kind::Increment, Mode::Nothing, true},
            {"unknown variable type", Kind::Decrement, static_cast<Mode>(7), true},
            {"no target variable", Kind::Increment, Mode::UseLocal, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            target.Value = 42;
            Counter& counter = counterOf<Counter>(target, c.mode, c.kind, 1);
            // Removed afterwards because the helper always assigns a target.
            if (!c.hasTarget) counter.targetVariable = nullptr;
            counter.OnTriggerSetCounter();
            EXPECT_EQ(target.Value, 42);
            // The counter's own total must stay at 0 as well, so an ignored call may not count
            // privately and merely skip the write.
            EXPECT_EQ(counter.counter, 0);
            // The probe is not cleared between rows, so a single event in any earlier row would
            // also fail here.
            EXPECT_EQ(probe.count(), 0);
        }
    }
};

TEST_F(SetterCounterTest, TheIntegerCounterCountsLocallyOrOnTheVariableAndWrapsAt32Bits) {
    using Counter = G_AddSetCounterInteger;
    using Mode = Counter::VariableType;
    using Kind = Counter::CounterType;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        Mode mode;
        Kind kind;
        int32_t step, start, first, second;
    };
    // Local rows ignore the starting 100: the counter's own total goes 0, 5, 10 and overwrites the
    // variable, while reference rows continue from 100. In the last two rows 0 - kMin wraps to
    // kMin and then returns to 0, and kMax + kMax is 2^32 - 2, which wraps to -2. Signed overflow
    // is undefined in C++, so plain int32_t arithmetic in the counter could break the last four
    // rows.
    const Case cases[] = {
        {Mode::UseLocal, Kind::Increment, 5, 100, 5, 10},
        {Mode::UseReference, Kind::Increment, 5, 100, 105, 110},
        {Mode::UseLocal, Kind::Decrement, 5, 100, -5, -10},
        {Mode::UseReference, Kind::Decrement, 5, 100, 95, 90},
        {Mode::UseReference, Kind::Increment, 1, kMax, kMin, kMin + 1},
        {Mode::UseReference, Kind::Decrement, 1, kMin, kMax, kMax - 1},
        {Mode::UseLocal, Kind::Decrement, kMin, 0, kMin, 0},
        {Mode::UseLocal, Kind::Increment, kMax, 0, kMax, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", kind "
                                        << static_cast<int>(c.kind) << ", step " << c.step << ", start " << c.start);
        probe.times.clear();
        total.Value = c.start;
        Counter& counter = counterOf<Counter>(total, c.mode, c.kind, c.step);
        counter.OnTriggerSetCounter();
        EXPECT_EQ(total.Value, c.first);
        // No frame has run since the call, so the counter's list is immediate and does not pass
        // through a delay.
        EXPECT_EQ(probe.count(), 1) << "the events fire inside the call";
        counter.OnTriggerSetCounter();
        EXPECT_EQ(total.Value, c.second);
        EXPECT_EQ(probe.count(), 2);
    }
}

TEST_F(SetterCounterTest, TheFloatCounterCountsInSinglePrecision) {
    using Counter = G_AddSetCounterFloat;
    Counter& local = counterOf<Counter>(amount, Counter::VariableType::UseLocal, Counter::CounterType::Increment, 0.1f);
    // The expected total is built by the same repeated float addition, so the comparison can be
    // exact.
    float expected = 0;
    for (int i = 0; i < 10; ++i) {
        local.OnTriggerSetCounter();
        expected += 0.1f;
    }
    EXPECT_EQ(amount.Value, expected);
    // Guards the precision: a total kept in double and rounded only when written would come out as
    // exactly 1.
    EXPECT_NE(amount.Value, 1.0f) << "ten single-precision tenths do not make 1";
    EXPECT_EQ(probe.count(), 10);

    // Quarters are exact in binary, so 1 - 0.25 - 0.25 can be compared without a tolerance.
    amount.Value = 1;
    Counter& shared =
        counterOf<Counter>(amount, Counter::VariableType::UseReference, Counter::CounterType::Decrement, 0.25f);
    shared.OnTriggerSetCounter();
    shared.OnTriggerSetCounter();
    EXPECT_EQ(amount.Value, 0.5f);
}

TEST_F(SetterCounterTest, MissingPiecesAndUnknownChoicesDoNothing) {
    expectIgnored<G_AddSetCounterInteger>(total);
    expectIgnored<G_AddSetCounterFloat>(amount);
}

TEST_F(SetterCounterTest, AStepWithoutItsVariableIsReportedAndSkipsTheEvents) {
    LogCapture log;
    auto& counter = counterOf<G_AddSetCounterInteger>(total, G_AddSetCounterInteger::VariableType::UseReference,
                                                      G_AddSetCounterInteger::CounterType::Increment, 1);
    // The step now looks for a variable it was never given, while the target and both choices
    // remain valid.
    counter.targetValue.useConstant = false;
    // Calling through a response list shows that the fault ends in the log and does not escape
    // into the caller.
    ResponseList call;
    ASSERT_TRUE(call.add(counter, "OnTriggerSetCounter"));
    call.invoke();
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    // Neither the total nor the probe changes, so the step is read before anything is written and
    // the events come last.
    EXPECT_EQ(total.Value, 0);
    EXPECT_EQ(probe.count(), 0);
}

TEST_F(SetterCounterTest, TheLocalTotalOutlivesReactivationButANewComponentStartsAtZero) {
    using Counter = G_AddSetCounterInteger;
    Counter& counter = counterOf<Counter>(total, Counter::VariableType::UseLocal, Counter::CounterType::Increment, 1);
    for (int i = 0; i < 3; ++i) counter.OnTriggerSetCounter();
    counter.object().setActive(false);
    counter.object().setActive(true);
    counter.OnTriggerSetCounter();
    // Three calls before the reactivation and one after it make 4, so activation must not reset
    // the local total.
    EXPECT_EQ(total.Value, 4);

    // The copy still writes to the same variable but does not take over the count of 3 + 1, so its
    // first call replaces the 4 with 1.
    SceneObject& copy = engine.instantiate(counter.object());
    Counter* clone = copy.getComponent<Counter>();
    ASSERT_NE(clone, nullptr);
    clone->OnTriggerSetCounter();
    EXPECT_EQ(total.Value, 1) << "the clone counts from 0";
}

// ---- Random integer -----------------------------------------------------------------------------

using SetterRandomTest = KitTest;

TEST_F(SetterRandomTest, DrawsIncludeTheMinimumAndNeverTheMaximum) {
    struct Case {
        int32_t min, max;
        std::set<int32_t> drawn;
    };
    // The maximum is exclusive, so 1 to 4 yields 1, 2 or 3. When both limits are equal the range
    // is empty and the minimum is returned.
    const Case cases[] = {
        {1, 4, {1, 2, 3}},
        {-2, 0, {-2, -1}},
        {5, 5, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        G_AddSetRandomInteger& random = build<G_AddSetRandomInteger>("Random");
        random.minValue.constantValue = c.min;
        random.maxValue.constantValue = c.max;
        wake(random);
        std::set<int32_t> drawn;
        // With even odds, one given value out of three is missed in all 300 draws with a chance of
        // (2/3)^300, below 1e-50, so comparing the whole set is dependable.
        for (int i = 0; i < 300; ++i) {
            random.OnTriggerSetRandomInteger();
            // The target was left on its constant side, so the drawn number is read back through
            // the same reference.
            drawn.insert(random.targetInteger.Value());
        }
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST_F(SetterRandomTest, EveryCallWritesButTheEventsWaitForTheirPendingCall) {
    Var_Integer& roll = engine.assets().create<Var_Integer>("I_Roll");
    G_AddSetRandomInteger& random = build<G_AddSetRandomInteger>("Random");
    random.minValue.constantValue = 0;
    // The range starts at 0, so the -1 put in before each call can never be a drawn number.
    random.maxValue.constantValue = 1000000;
    random.targetInteger.useConstant = false;
    random.targetInteger.variable = &roll;
    random.delayTime = 0.5f;
    callProbe(random.targetEvents);
    wake(random);

    const double firstAt = now();
    // The calls come at about 0, 0.1 and 0.2 s. Each must write at once, while only the first
    // schedules the events.
    for (int i = 0; i < 3; ++i) {
        roll.Value = -1;
        random.OnTriggerSetRandomInteger();
        EXPECT_NE(roll.Value, -1) << "written at once, call " << i;
        run(0.1);
    }
    // Brings the time to about 0.8 s after the first call. That is past 0.7 s, when the third
    // call's events would have run if it had scheduled its own.
    run(0.5);
    ASSERT_EQ(probe.count(), 1);
    expectDueAt(probe.times[0], firstAt, 0.5);
    random.OnTriggerSetRandomInteger();
    run(0.6);
    EXPECT_EQ(probe.count(), 2) << "a call after the events ran schedules again";
}

// ---- Percentage ---------------------------------------------------------------------------------

TEST_F(SettersTest, ThePercentageIsWrittenAsCalculatedEvenWhenADivisorIsZero) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float current, maximum, divided, expected;
    };
    // The result is current / maximum * 100 / divided, so 30, 60 and 1 give 50, and a third value
    // of 100 brings that down to 0.5. A zero divisor follows float rules: infinity with the sign
    // of the current value, or NaN for 0/0.
    const Case cases[] = {
        {30, 60, 1, 50}, {30, 60, 100, 0.5f}, {30, 0, 1, kInfinity},
        {-30, 0, 1, -kInfinity}, {0, 0, 1, kNaN}, {30, 60, 0, kInfinity},
    };
    Var_Float& percent = engine.assets().create<Var_Float>("F_Percent");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << ", " << c.maximum << ", " << c.divided);
        G_AddSetNumberToPercent& calculator = build<G_AddSetNumberToPercent>("Percent");
        calculator.currentValue.constantValue = c.current;
        calculator.maximumValue.constantValue = c.maximum;
        calculator.devidedValue.constantValue = c.divided;
        calculator.calculatedValue.useConstant = false;
        calculator.calculatedValue.variable = &percent;
        wake(calculator);
        // No row expects this number, so a calculation that skipped its write would be noticed.
        percent.Value = 12345;
        calculator.OnTriggerCalculatePercentage();
        // NaN is not equal even to itself, so that row needs its own check.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(percent.Value)) << percent.Value;
        else
            EXPECT_EQ(percent.Value, c.expected);
    }
}

// ---- Float interpolation ------------------------------------------------------------------------

class SetterLerpTest : public KitTest {
protected:
    Var_Float& value = engine.assets().create<Var_Float>("F_Lerp");

    // The component is awake but idle until its entry point is called. The default lerpTime of 5
    // is out of reach for the parameter in a normal run, which ends at 1, so such a run stops on
    // its end value.
    G_AddSetMathLerpFloat& lerpOf(float from, float to, float lerpTime = 5) {
        G_AddSetMathLerpFloat& lerp = build<G_AddSetMathLerpFloat>("Lerp");
        lerp.selectTriggerEvent = G_AddSetMathLerpFloat::TriggerEvent::OnTrigger;
        lerp.targetVariable.useConstant = false;
        lerp.targetVariable.variable = &value;
        lerp.currentValue.constantValue = from;
        lerp.targetValue.constantValue = to;
        lerp.lerpTime.constantValue = lerpTime;
        callProbe(lerp.targetEvents);
        wake(lerp);
        return lerp;
    }
    // Frames until the events fire (0: not within `limit`), with the value written in each.
    int framesUntilEvents(int limit, std::vector<float>* written = nullptr) {
        for (int frame = 1; frame <= limit; ++frame) {
            engine.frame();
            if (written) written->push_back(value.Value);
            if (probe.count() > 0) return frame;
        }
        return 0;
    }
};

TEST_F(SetterLerpTest, RunsFromStartToEndOverTwoScaledSecondsAndStopsOnAnExactTest) {
    struct Case {
        const char* what;
        float from, to, lerpTime, timeScale;
        int stopFrame;  // 0: never stops
        float lastWritten;
    };
    // The parameter gains 1/120 per frame at 1/60 s and is used before it advances, so frame 1
    // writes the start and frame 121 the end. With lerpTime 0.5, frame 60 writes at 59/120 and
    // then reaches 60/120, where it stops. In the last row 0.1 - 1e8 rounds to -1e8 in a float, so
    // the value settles at 0 and never equals 0.1.
    const Case cases[] = {
        {"the end value in the 121st frame", 0, 10, 5, 1, 121, 10},
        {"downwards", 10, 0, 5, 1, 121, 0},
        {"twice the frames at half speed", 0, 10, 5, 0.5f, 241, 10},
        {"stopped where the parameter equals lerpTime", 0, 10, 0.5f, 1, 60, 10.0f * 59 / 120},
        {"an end that start + (end - start) misses never stops", 1e8f, 0.1f, 5, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe.times.clear();
        // Half speed halves the step to 1/240, so the end comes after 240 steps, in frame 241.
        engine.time().timeScale = c.timeScale;
        G_AddSetMathLerpFloat& lerp = lerpOf(c.from, c.to, c.lerpTime);
        // This lies outside the range of every row, so the first recorded value proves that the
        // first frame wrote.
        value.Value = -1;
        lerp.OnTriggerLerpValue();
        std::vector<float> written;
        // The limit of 400 frames lies well beyond the longest finishing row, so a result of 0
        // means that the run does not stop.
        const int stopFrame = framesUntilEvents(400, &written);
        EXPECT_EQ(stopFrame, c.stopFrame);
        EXPECT_EQ(written.front(), c.from) << "the first running frame writes the start";
        EXPECT_NEAR(written.back(), c.lastWritten, 1e-4f);
        EXPECT_EQ(lerp.isEnableLerp, c.stopFrame == 0);

        // Stopped: no more writes and no second firing. Running: it keeps writing.
        value.Value = -1;
        // A stopped run leaves the -1 in place, while the row that never stops writes its 0 over
        // it again.
        engine.runFrames(10);
        EXPECT_EQ(value.Value, c.stopFrame ? -1.0f : c.lastWritten);
        EXPECT_EQ(probe.count(), c.stopFrame ? 1 : 0);
        // All rows share one variable, so a run that is still going must be silenced before
        // another row begins.
        lerp.object().setActive(false);
    }
}

TEST_F(SetterLerpTest, CallingAgainWhileRunningRestartsFromTheStart) {
    G_AddSetMathLerpFloat& lerp = lerpOf(0, 10);
    lerp.OnTriggerLerpValue();
    // After 60 frames the last write is 10 * 59 / 120, about 4.9, so the run is clearly under way
    // but has fired nothing.
    engine.runFrames(60);
    EXPECT_GT(value.Value, 4);
    lerp.OnTriggerLerpValue();
    std::vector<float> written;
    // A full 121 frames counted from the second call shows that the parameter went back to 0 and
    // that the earlier run added no firing of its own.
    EXPECT_EQ(framesUntilEvents(200, &written), 121);
    EXPECT_EQ(written.front(), 0);
}

TEST_F(SetterLerpTest, TheEntryPointWorksOnlyOnOnTrigger) {
    G_AddSetMathLerpFloat& lerp = lerpOf(0, 10);
    // The choice is changed after waking, so the entry point has to consult it at the moment of
    // the call.
    lerp.selectTriggerEvent = G_AddSetMathLerpFloat::TriggerEvent::Nothing;
    value.Value = -1;
    lerp.OnTriggerLerpValue();
    engine.runFrames(10);
    EXPECT_FALSE(lerp.isEnableLerp);
    EXPECT_EQ(value.Value, -1);
}

TEST_F(SetterLerpTest, DeactivationPausesTheRunAndReactivationContinuesIt) {
    G_AddSetMathLerpFloat& lerp = lerpOf(0, 10);
    lerp.OnTriggerLerpValue();
    engine.runFrames(30);
    lerp.object().setActive(false);
    const float pausedAt = value.Value;
    const float parameter = lerp.targetTime;
    // Only 91 frames of the run are left, so one that kept going while inactive would have
    // finished within these 100.
    engine.runFrames(100);
    EXPECT_EQ(value.Value, pausedAt);
    EXPECT_EQ(lerp.targetTime, parameter);
    EXPECT_TRUE(lerp.isEnableLerp);
    lerp.object().setActive(true);
    // The remaining 91 frames show that reactivation neither restarts the run nor skips ahead over
    // the paused time.
    EXPECT_EQ(framesUntilEvents(200), 121 - 30);
}

} // namespace
} // namespace seaside::kit::test
