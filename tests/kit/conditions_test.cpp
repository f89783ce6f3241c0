// The conditions: each comparison at its boundaries, exact float equality, a delayed answer for
// every successful check (no pending test), the float conditions' creation report and faults.
#include "kit_fixture.h"

#include "kit/conditions/G_AddConditionBoolean.h"
#include "kit/conditions/G_AddConditionFloat.h"
#include "kit/conditions/G_AddConditionIF.h"
#include "kit/conditions/G_AddConditionInteger.h"
#include "kit/conditions/G_AddConditionString.h"

#include <cmath>
#include <limits>

namespace seaside::kit::test {
namespace {

// One row of a comparison table, shared by the integer and float conditions. The comparison is a
// plain number and not an enumerator because the enumeration differs by component and some rows
// use numbers outside it.
template <class Value> struct ComparisonCase {
    int32_t comparison; // the stored number of ConditionType
    Value target1;
    Value target2;
    bool holds;
};

class ConditionTest : public KitTest {
protected:
    // A woken condition that answers by calling the probe after `delay`.
    template <class T> T& condition(const std::string& name, float delay = 0.0f, int32_t comparison = 0) {
        // Fields are filled in between building and waking because the float conditions report
        // their selection when they come alive; a selection set after the wake would be missing
        // from that report.
        T& c = build<T>(name);
        c.delayTime.constantValue = delay;
        // The boolean condition has no selection, so this drops out for it at compile time and the
        // same helper serves all the types.
        if constexpr (requires { c.selectCondition; })
            c.selectCondition = static_cast<typename T::ConditionType>(comparison);
        callProbe(c.targetEvents);
        wake(c);
        return c;
    }

    // Runs every case on a fresh condition; `check` is its entry point.
    template <class T, class Value>
    void expectTable(const std::vector<ComparisonCase<Value>>& cases, void (T::*check)()) {
        int index = 0;
        for (const ComparisonCase<Value>& c : cases) {
            SCOPED_TRACE(testing::Message() << "case " << index << ": condition " << c.comparison << ", "
                                            << c.target1 << " against " << c.target2);
            // The index gives each component its own name. Earlier ones stay in the scene but do
            // nothing more, as a condition acts only when its check is called.
            T& component = condition<T>("Condition" + std::to_string(index++), 0.0f, c.comparison);
            // The targets may be set after waking because the check reads them when it is called.
            component.target_1.constantValue = c.target1;
            component.target_2.constantValue = c.target2;
            // The probe is shared by all cases and its count keeps growing, so each case looks
            // only at the difference.
            const int before = probe.count();
            (component.*check)();
            // Even with a delay of zero the answer does not run inside the check; this frame lets
            // it arrive.
            engine.frame();
            EXPECT_EQ(probe.count() - before, c.holds ? 1 : 0);
        }
    }
};

// Integer comparisons 0..4 just below, at and just above the second target, at the limits of
// the type, and numbers outside the enumeration, which never hold.
const std::vector<ComparisonCase<int32_t>>& integerCases() {
    // The extremes catch a comparison made by subtracting: lowest minus highest wraps round to 1,
    // which would look like greater and not less.
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    // Built once and returned by reference, so the rows live until the program ends. The rows
    // outside the enumeration mostly compare 5 with 5, where three of the five comparisons would
    // hold, so falling back to one of those would be noticed.
    static const std::vector<ComparisonCase<int32_t>> cases = {
        {0, 4, 5, true},  {0, 5, 5, false},  {0, 6, 5, false}, {0, lowest, highest, true},
        {1, 4, 5, false}, {1, 5, 5, false},  {1, 6, 5, true},  {1, highest, lowest, true},
        {2, 4, 5, false}, {2, 5, 5, true},   {2, 6, 5, false}, {2, -5, 5, false},
        {3, 4, 5, true},  {3, 5, 5, true},   {3, 6, 5, false}, {3, highest, highest, true},
        {4, 4, 5, false}, {4, 5, 5, true},   {4, 6, 5, true},  {4, lowest, lowest, true},
        {5, 5, 5, false}, {-1, 5, 5, false}, {7, 5, 5, false}, {highest, 5, 5, false},
    };
    return cases;
}

// Float comparisons with neighbours one last bit apart: equality is exact, never approximate.
const std::vector<ComparisonCase<float>>& floatCases() {
    const float tenth = 0.1f;
    // The neighbours differ from 0.1 by the smallest possible step. An equality test with a
    // tolerance would accept them and fail the rows for equal.
    const float above = std::nextafter(tenth, 1.0f);
    const float below = std::nextafter(tenth, 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Zero equals negative zero, while NaN equals nothing, not even itself. The unordered rows
    // rule out shortcuts: less-or-equal written as "not greater" would hold for NaN, yet the table
    // expects it to fail.
    static const std::vector<ComparisonCase<float>> cases = {
        {0, below, tenth, true},  {0, tenth, tenth, false}, {0, above, tenth, false},  // less
        {1, below, tenth, false}, {1, tenth, tenth, false}, {1, above, tenth, true},   // greater
        {2, below, tenth, false}, {2, tenth, tenth, true},  {2, above, tenth, false},  // equal
        {2, -0.0f, 0.0f, true},   {2, nan, nan, false},                                // IEEE equality
        {3, below, tenth, true},  {3, tenth, tenth, true},  {3, above, tenth, false},  // less or equal
        {4, below, tenth, false}, {4, tenth, tenth, true},  {4, above, tenth, true},   // greater or equal
        {3, nan, tenth, false},   {4, tenth, nan, false},                              // unordered
        {5, tenth, tenth, false}, {6, tenth, tenth, false}, {-1, tenth, tenth, false}, // no comparison
    };
    return cases;
}

TEST_F(ConditionTest, IntegerComparisonsHoldExactlyAtTheirBoundaries) {
    expectTable<G_AddConditionInteger>(integerCases(), &G_AddConditionInteger::OnTriggerCheckInteger);
}

TEST_F(ConditionTest, FloatComparisonsHoldExactlyAtTheirBoundaries) {
    expectTable<G_AddConditionFloat>(floatCases(), &G_AddConditionFloat::OnTriggerCheckFloat);
}

TEST_F(ConditionTest, TheSecondFloatConditionComparesTheSame) {
    // The same table as for the other float condition, so the two cannot drift apart unnoticed.
    expectTable<G_AddConditionIF>(floatCases(), &G_AddConditionIF::OnTriggerCheckFloat);
}

TEST_F(ConditionTest, BooleanConditionAnswersWhenBothFlagsAreEqual) {
    struct Case {
        bool target1, target2, holds;
    };
    int index = 0;
    // The whole truth table: two false flags answer just as two true ones do, so the check is for
    // equality and not for both being set.
    for (const Case& c : std::vector<Case>{
             {false, false, true}, {true, true, true}, {true, false, false}, {false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.target1 << " against " << c.target2);
        G_AddConditionBoolean& component =
            condition<G_AddConditionBoolean>("Boolean" + std::to_string(index++));
        component.target_1.constantValue = c.target1;
        component.target_2.constantValue = c.target2;
        const int before = probe.count();
        component.OnTriggerCheckBoolean();
        engine.frame();
        EXPECT_EQ(probe.count() - before, c.holds ? 1 : 0);
    }
}

TEST_F(ConditionTest, EqualFloatsTakenFromTheSameVariableAnswer) {
    Var_Float& shared = engine.assets().create<Var_Float>("F_Shared");
    shared.Value = 0.1f;
    auto& component = condition<G_AddConditionFloat>(
        "Float", 0.0f, static_cast<int32_t>(G_AddConditionFloat::ConditionType::Equals_Target_2));
    // Both sides read 0.1 from one variable. The value has no exact binary form, but the same bits
    // come back twice, so exact equality still holds.
    for (Reference_Float* target : {&component.target_1, &component.target_2}) {
        target->useConstant = false;
        target->variable = &shared;
    }
    component.OnTriggerCheckFloat();
    engine.frame();
    EXPECT_EQ(probe.count(), 1);
}

TEST_F(ConditionTest, EverySuccessfulCheckSchedulesItsOwnAnswerAfterTheDelay) {
    Var_Float& delay = engine.assets().create<Var_Float>("F_Delay");
    delay.Value = 0.5f;
    auto& component = condition<G_AddConditionInteger>(
        "Integer", 0.0f,
        static_cast<int32_t>(G_AddConditionInteger::ConditionType::GreaterOrEquals_Target_2));
    // The delay also comes through a variable, so this covers a delay that is not a constant.
    component.delayTime.useConstant = false;
    component.delayTime.variable = &delay;
    component.target_1.constantValue = 5;
    component.target_2.constantValue = 5;

    const double firstAt = now();
    component.OnTriggerCheckInteger();
    // Only 0.2 of the 0.5 seconds have passed, so the second check comes while the first answer is
    // still waiting. It must neither be dropped nor restart the first one's delay.
    run(0.2);
    const double secondAt = now();
    component.OnTriggerCheckInteger();
    // Long enough for both: the first answer is due 0.3 seconds from here and the second 0.5.
    run(1);
    // Stops the test if an answer is missing, as the lines below index the recorded times.
    ASSERT_EQ(probe.count(), 2) << "no pending test: both checks answer";
    expectDueAt(probe.times[0], firstAt, 0.5);
    expectDueAt(probe.times[1], secondAt, 0.5);
}

TEST_F(ConditionTest, ValuesAreReadAtTheCheckNotWhenTheAnswerRuns) {
    Var_Boolean& flag = engine.assets().create<Var_Boolean>("B_Flag");
    auto& component = condition<G_AddConditionBoolean>("Boolean", 0.5f);
    component.target_1.useConstant = false;
    component.target_1.variable = &flag;
    component.OnTriggerCheckBoolean();
    // The flags were equal at the check and differ from here on. The answer still comes, because
    // the decision was made at the check and only its effect is delayed.
    flag.Value = true;
    run(1);
    EXPECT_EQ(probe.count(), 1) << "the check held when it ran";

    component.OnTriggerCheckBoolean();
    // The reverse case: the flags differ at the check and become equal before an answer would be
    // due, and none follows.
    flag.Value = false;
    run(1);
    EXPECT_EQ(probe.count(), 1) << "the check failed when it ran";
}

TEST_F(ConditionTest, AZeroDelayAnswerRunsAfterTheCheckNeverInsideIt) {
    auto& component = condition<G_AddConditionBoolean>("Boolean");
    component.OnTriggerCheckBoolean();
    // Checked before any frame has run: the caller gets control back before the responses start,
    // even with no delay.
    EXPECT_EQ(probe.count(), 0);
    engine.frame();
    EXPECT_EQ(probe.count(), 1);
}

TEST_F(ConditionTest, FloatConditionsReportTheSetBitsOfTheirSelectionOnCreation) {
    struct Case {
        uint32_t selection;
        std::vector<int32_t> selected;
    };
    // Here the selection is read as a set of bits: 3 has bits 0 and 1, 4 has bit 2, and 0b1100000
    // has bits 5 and 6. With all 32 bits set only 0 to 6 are reported, so higher bits are ignored.
    const std::vector<Case> cases = {
        {0, {}}, {3, {0, 1}}, {4, {2}}, {0b1100000, {5, 6}}, {0xFFFFFFFFu, {0, 1, 2, 3, 4, 5, 6}},
    };
    auto expectReport = [&]<class T>(const char* type) {
        int index = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << type << " selection " << c.selection);
            // Opened before the component exists, since the report is written while it is created,
            // and renewed for each case so that lines do not add up.
            LogCapture log;
            T& component = condition<T>(std::string(type) + std::to_string(index++), 0.0f,
                                        static_cast<int32_t>(c.selection));
            EXPECT_EQ(component.selectedEnum, c.selected);
            std::vector<std::string> lines;
            for (const LogLine& line : log.lines()) {
                EXPECT_EQ(line.level, LogLevel::Info);
                lines.push_back(line.text);
            }
            std::vector<std::string> expected;
            for (int32_t i : c.selected)
                expected.push_back("Selected: " + std::to_string(i));
            EXPECT_EQ(lines, expected);
        }
    };
    // The type cannot be deduced from the argument, so the lambda's call operator is named to pass
    // it explicitly.
    expectReport.operator()<G_AddConditionFloat>("G_AddConditionFloat");
    expectReport.operator()<G_AddConditionIF>("G_AddConditionIF");
}

TEST_F(ConditionTest, TheReportDoesNotChangeWhatTheCheckReads) {
    // 3 reports the bits 0 and 1, yet the check reads it as Less_Or_Equals_Target_2.
    auto& component = condition<G_AddConditionFloat>("Float", 0.0f, 3);
    EXPECT_EQ(component.selectedEnum, (std::vector<int32_t>{0, 1}));
    // Equal values separate the two readings: less-or-equal holds for 2 and 2, while neither less
    // nor greater, the comparisons of bits 0 and 1, would.
    component.target_1.constantValue = 2.0f;
    component.target_2.constantValue = 2.0f;
    component.OnTriggerCheckFloat();
    engine.frame();
    EXPECT_EQ(probe.count(), 1);
}

TEST_F(ConditionTest, AReferenceWithoutItsVariableAbandonsOnlyThatCheck) {
    LogCapture log;
    auto& faulty = condition<G_AddConditionInteger>(
        "FaultyCondition", 0.0f, static_cast<int32_t>(G_AddConditionInteger::ConditionType::Equals_Target_2));
    // The reference now asks for a variable but has none, so reading it during the check is a
    // fault.
    faulty.target_2.useConstant = false;
    auto& healthy = condition<G_AddConditionBoolean>("HealthyCondition");
    ResponseList list;
    // Both checks are called through one list with the faulty one first, so an answer from the
    // second shows that the fault did not end the list.
    ASSERT_TRUE(list.add(faulty, "OnTriggerCheckInteger"));
    ASSERT_TRUE(list.add(healthy, "OnTriggerCheckBoolean"));
    list.invoke();
    engine.frame();

    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "G_AddConditionInteger"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "FaultyCondition"));
    // The fault comes before the answer is scheduled, so nothing is left waiting on that
    // component.
    EXPECT_FALSE(faulty.isPending("TriggerEvents"));
    EXPECT_EQ(probe.count(), 1) << "the next call of the list still ran";
}

// Scenes reach the conditions by these names, fields in this order.
TEST_F(ConditionTest, ConditionTypesAreRegisteredUnderTheirNames) {
    struct Case {
        const TypeInfo& type;
        const char* qualifiedName;
        std::vector<std::string> fields;
        std::vector<std::string> entryPoints;
    };
    // The integer condition has exactly these fields; both float conditions add selectedEnum at
    // the end. Whole lists are compared, so a changed order fails as well.
    const std::vector<std::string> numeric = {"target_1", "selectCondition", "target_2", "delayTime",
                                              "targetEvents"};
    std::vector<std::string> floating = numeric;
    floating.push_back("selectedEnum");
    const std::vector<Case> cases = {
        {Registry::typeOf<G_AddConditionBoolean>(),
         "Tarvell.Conditions.G_AddConditionBoolean",
         {"target_1", "target_2", "delayTime", "targetEvents"},
         {"OnTriggerCheckBoolean"}},
        {Registry::typeOf<G_AddConditionInteger>(),
         "Tarvell.Conditions.G_AddConditionInteger",
         numeric,
         {"OnTriggerCheckInteger"}},
        {Registry::typeOf<G_AddConditionFloat>(),
         "Tarvell.Conditions.G_AddConditionFloat",
         floating,
         {"OnTriggerCheckFloat"}},
        {Registry::typeOf<G_AddConditionIF>(),
         "Tarvell.Conditions.G_AddConditionIF",
         floating,
         {"OnTriggerCheckFloat"}},
        {Registry::typeOf<G_AddConditionString>(), "Tarvell.Conditions.G_AddConditionString", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qualifiedName);
        // Compares addresses: the lookup by name must lead to the same type record as the lookup
        // by C++ type, not to an equal copy.
        EXPECT_EQ(Registry::global().find(c.qualifiedName), &c.type);
        EXPECT_EQ(c.type.menuPath, "_Tarvell/Conditions/" + c.type.shortName);
        std::vector<std::string> fields, entryPoints, actions;
        for (const FieldInfo& field : c.type.fields) {
            fields.push_back(field.name);
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the hint begins with the prefix.
            EXPECT_EQ(field.hint.rfind("HINT: ", 0), 0u) << field.name;
        }
        for (const MethodInfo& method : c.type.entryPoints)
            entryPoints.push_back(method.name);
        for (const MethodInfo& method : c.type.actions)
            actions.push_back(method.name);
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(entryPoints, c.entryPoints);
        // A condition with an entry point has one action, the delayed TriggerEvents. The string
        // condition has neither fields nor entry points and must have no action.
        EXPECT_EQ(actions, c.entryPoints.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{"TriggerEvents"});
    }

    const std::vector<std::string> integerNames = {"LessThan_Target_2", "GreaterThan_Target_2",
                                                   "Equals_Target_2", "LessOrEquals_Target_2",
                                                   "GreaterOrEquals_Target_2"};
    // The integer condition picks one value from a list while the float ones are marked as masks,
    // and the names are spelled differently too: LessThan_Target_2 against Less_Than_Target_2.
    // Their order matches the numbers 0 to 4 in the comparison tables.
    const FieldInfo* single = Registry::typeOf<G_AddConditionInteger>().field("selectCondition");
    EXPECT_FALSE(single->mask);
    EXPECT_EQ(single->enumNames, integerNames);
    const std::vector<std::string> floatNames = {"Less_Than_Target_2", "Greater_Than_Target_2",
                                                 "Equals_Target_2", "Less_Or_Equals_Target_2",
                                                 "Greater_Or_Equals_Target_2"};
    for (const TypeInfo* type :
         {&Registry::typeOf<G_AddConditionFloat>(), &Registry::typeOf<G_AddConditionIF>()}) {
        const FieldInfo* masked = type->field("selectCondition");
        EXPECT_TRUE(masked->mask) << type->shortName;
        EXPECT_EQ(masked->enumNames, floatNames);
    }
}

} // namespace
} // namespace seaside::kit::test
