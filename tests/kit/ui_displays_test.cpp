// The value displays and buttons: the pre/value/post text, the speed cap, counting displays, the
// 3D text's starting number, the countdown with its threshold and completion lists, the button
// enabler and the on/off toggle with its stored state.
#include "kit_fixture.h"

#include "kit/ui/UI_AddButtonActiveInactive.h"
#include "kit/ui/UI_AddDisplayFloatText.h"
#include "kit/ui/UI_AddDisplayIntegerText.h"
#include "kit/ui/UI_AddDisplayIntegerText3D.h"
#include "kit/ui/UI_AddDisplayStringText.h"
#include "kit/ui/UI_AddDisplayTimer.h"
#include "kit/ui/UI_AddOnOffButton.h"
#include "platform/services/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/mesh_text.h"
#include "platform/ui/text.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace seaside::kit::test {
namespace {

// Leaves useConstant at its default, which has to select constantValue for the displays to see
// this text.
Reference_String constantText(const std::string& text) {
    Reference_String reference;
    reference.constantValue = text;
    return reference;
}

// A reference set to use a variable that was never given.
template <class R> R missingVariable() {
    // The displays treat this differently by field: as pre or post text it reads as empty, while
    // as the value it stops the write altogether.
    R reference;
    reference.useConstant = false;
    return reference;
}

class UiDisplaysTest : public KitTest {
protected:
    // The label is shared by the displays a test builds, so a later display overwrites what an
    // earlier one wrote.
    Text& label = engine.createObject("Label", &scene).addComponent<Text>();

    // The watched text after each frame until `seconds` have passed, without repeats.
    std::vector<std::string> textsOver(double seconds, const std::string& watched) {
        // watched is a reference to the live string, so each comparison sees the current text, and
        // the string must outlive the loop. Only neighbouring repeats are merged: a text that
        // comes back after another one is listed again.
        std::vector<std::string> texts;
        const double end = now() + seconds;
        // The small margin keeps rounding in the summed frame times from adding one frame too
        // many.
        while (now() < end - 1e-9) {
            engine.frame();
            if (texts.empty() || texts.back() != watched) texts.push_back(watched);
        }
        return texts;
    }
    std::vector<std::string> labelTexts(double seconds) { return textsOver(seconds, label.text); }
};

// Checks a count's texts: each "<pre> <whole number> <post>", moving one way, ending on `end`.
void expectCount(const std::vector<std::string>& texts, float from, float end) {
    // A failed ASSERT here leaves this helper only; the calling test carries on with its next
    // line.
    ASSERT_FALSE(texts.empty());
    float previous = from;
    for (const std::string& text : texts) {
        ASSERT_GE(text.size(), 2u) << text;
        // Cuts one character from each end, so \" 7 \" becomes \"7\". That works only when pre and
        // post text are empty, which is why callers clear them before a count.
        const float shown = std::stof(text.substr(1, text.size() - 2));
        EXPECT_EQ(shown, std::ceil(shown)) << "whole numbers only: " << text;
        // The direction comes from the two ends: 0 to 10 must not fall, 10 to 4 must not rise.
        // Equal neighbours pass, since the first number shown may be the starting one.
        if (end >= from) {
            EXPECT_GE(shown, previous) << text;
        } else {
            EXPECT_LE(shown, previous) << text;
        }
        previous = shown;
    }
    // The cast drops any fraction, so callers pass a whole end value. A count to 4.2 ends on \" 5
    // \" and needs its own check.
    EXPECT_EQ(texts.back(), " " + std::to_string(static_cast<int>(end)) + " ");
}

// ---- Names scenes use ---------------------------------------------------------------------------

TEST_F(UiDisplaysTest, ScenesReachEveryDisplayAndButtonByItsNames) {
    struct Case {
        std::string name;
        std::vector<std::string> fields;
        std::vector<std::string> entryPoints;
        std::vector<std::string> actions;
    };
    // The plain and the 3D integer display must register the same fields in the same order, so
    // they share one list.
    const std::vector<std::string> counting = {"targetText", "selectDisplayType", "counterUpdateTime", "preText",
                                               "targetIntegerValue", "postText", "lastValue"};
    const Case cases[] = {
        {"UI_AddDisplayStringText", {"targetTextReference", "preText", "targetStringValue", "postText"},
         {"OnTriggerDisplayText"}, {}},
        {"UI_AddDisplayFloatText",
         {"targetText", "selectDisplayType", "counterUpdateTime", "preText", "targetFloatValue", "postText",
          "isEnableDisplayText", "lastValue", "Speed_Only", "Time_Travel", "Time_Travel_Hint_text"},
         {"OnTriggerDisplayText", "OnTriggerIsEnableDisplayText"}, {}},
        {"UI_AddDisplayIntegerText", counting, {"OnTriggerDisplayText"}, {}},
        {"UI_AddDisplayIntegerText3D", counting, {"OnTriggerDisplayText", "OnTriggerSetTargetIntegerValue"}, {}},
        {"UI_AddDisplayTimer",
         {"targetTime", "targetTextReference", "currentTime", "targetCurrentEvents", "delayTime",
          "targetCompleteEvents", "isEnableTimer", "isClosedCurrentEvents", "timer"},
         {"OnTriggerStartTimer"}, {"TriggerTimerCompleteEvents"}},
        {"UI_AddButtonActiveInactive", {"targetButton"}, {"OnTriggerActivateButton", "OnTriggerInactivateButton"}, {}},
        {"UI_AddOnOffButton",
         {"targetButton", "onIcon", "offIcon", "buttonState", "DB_Key", "delayTime", "targetEvents", "isButtonOff",
          "buttonMode"},
         {"OnTriggerSwitchButtonMode"}, {"TriggerEvents"}},
    };
    // Generic because fields, entry points and actions are different types that only need to have
    // a name member in common.
    auto names = [](const auto& items) {
        std::vector<std::string> out;
        for (const auto& item : items) out.push_back(item.name);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TypeInfo* type = Registry::global().find("Tarvell.UI." + c.name);
        // Has to be an ASSERT: the lines below dereference the pointer, so an unregistered type
        // must end the test here.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->menuPath, "_Tarvell/UI/" + c.name);
        // Vector equality also compares order and length, so adding, renaming or moving a
        // registered field means updating the table above.
        EXPECT_EQ(names(type->fields), c.fields);
        EXPECT_EQ(names(type->entryPoints), c.entryPoints);
        EXPECT_EQ(names(type->actions), c.actions);
        for (const FieldInfo& field : type->fields) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test. Every field of these types needs a hint that begins this way.
            EXPECT_EQ(field.hint.rfind("HINT: ", 0), 0u) << field.name;
            if (field.name == "selectDisplayType") {
                EXPECT_EQ(field.enumNames, (std::vector<std::string>{"Nothing", "Linear", "Counter"}));
            }
        }
    }
}

// ---- UI_AddDisplayStringText ---------------------------------------------------------------

TEST_F(UiDisplaysTest, StringTextJoinsPreValueAndPostWithSpaces) {
    struct Case {
        Reference_String pre;
        std::string value;
        Reference_String post;
        std::string expected;
    };
    // Both separating spaces are written even around empty parts. \"Name:\" with an empty value
    // gives \"Name:\" + \" \" + \"\" + \" \" + \"\", hence the two trailing spaces; an empty value
    // is still a value and gets written.
    const Case cases[] = {
        {constantText(""), "Go", constantText(""), " Go "},
        {constantText("Level"), "Beach", constantText("!"), "Level Beach !"},
        {constantText("Name:"), "", constantText(""), "Name:  "},
        {missingVariable<Reference_String>(), "Go", missingVariable<Reference_String>(), " Go "},
    };
    for (const Case& c : cases) {
        UI_AddDisplayStringText& display = build<UI_AddDisplayStringText>("Display");
        display.targetTextReference = &label;
        display.preText = c.pre;
        display.targetStringValue = constantText(c.value);
        display.postText = c.post;
        wake(display);
        display.OnTriggerDisplayText();
        EXPECT_EQ(label.text, c.expected) << "value '" << c.value << "'";
    }
}

TEST_F(UiDisplaysTest, StringTextReadsItsVariableAndSkipsAnAbsentValueOrLabel) {
    Var_String& name = engine.assets().create<Var_String>("S_Name");
    UI_AddDisplayStringText& display = build<UI_AddDisplayStringText>("Display");
    display.targetTextReference = &label;
    display.targetStringValue.useConstant = false;
    display.targetStringValue.variable = &name;
    wake(display);
    // The variable changes after wake, so the expected text shows that it is read when the entry
    // point is called and not stored at creation.
    name.Value = "Sunny";
    display.OnTriggerDisplayText();
    EXPECT_EQ(label.text, " Sunny ");

    // A marker text that no display here would produce, so any unwanted write shows up in the
    // comparison.
    label.text = "kept";
    display.targetStringValue = missingVariable<Reference_String>();
    display.OnTriggerDisplayText();
    EXPECT_EQ(label.text, "kept") << "an absent value writes nothing";

    display.targetTextReference = nullptr;
    display.targetStringValue = constantText("x");
    display.OnTriggerDisplayText();
    EXPECT_EQ(label.text, "kept");
}

// ---- UI_AddDisplayFloatText -----------------------------------------------------------------

class FloatTextTest : public UiDisplaysTest {
protected:
    // Builds and wakes a float display on the shared label with a one-second count and empty pre
    // and post text. Tests that need other settings change the fields afterwards, and the display
    // reads them at its next call.
    UI_AddDisplayFloatText& floatDisplay(UI_AddDisplayFloatText::DisplayType displayType, float value) {
        UI_AddDisplayFloatText& display = build<UI_AddDisplayFloatText>("FloatDisplay");
        display.targetText = &label;
        display.selectDisplayType = displayType;
        display.targetFloatValue.constantValue = value;
        display.counterUpdateTime.constantValue = 1;
        wake(display);
        return display;
    }
};

using Display = UI_AddDisplayFloatText::DisplayType;

TEST_F(FloatTextTest, LinearWritesTheNumberBetweenPreAndPostText) {
    UI_AddDisplayFloatText& display = floatDisplay(Display::Linear, 3.5f);
    display.preText = constantText("Speed");
    display.postText = constantText("km/h");
    display.OnTriggerDisplayText();
    EXPECT_EQ(label.text, "Speed 3.5 km/h");

    // A whole float is written without a decimal point, and the new constant is picked up without
    // waking the display again.
    display.targetFloatValue.constantValue = 7;
    display.OnTriggerDisplayText();
    EXPECT_EQ(label.text, "Speed 7 km/h");
}

TEST_F(FloatTextTest, SpeedCapLimitsTheShownNumber) {
    struct Case {
        bool speedOnly;
        bool timeTravel;
        float value;
        std::string expected;
    };
    // Speed_Only turns the cap on and Time_Travel only raises it from 98 to 100. So 120 shows as
    // 98 with the first flag, as 100 with both, and uncapped with Time_Travel alone; values at or
    // below the limit pass unchanged, such as 97.5.
    const Case cases[] = {
        {false, false, 120, " 120 "}, {false, true, 120, " 120 "}, {true, false, 120, " 98 "},
        {true, false, 98, " 98 "},    {true, false, 97.5f, " 97.5 "}, {true, true, 120, " 100 "},
        {true, true, 99, " 99 "},     {true, true, 100, " 100 "},
    };
    for (const Case& c : cases) {
        UI_AddDisplayFloatText& display = floatDisplay(Display::Linear, c.value);
        display.Speed_Only = c.speedOnly;
        display.Time_Travel = c.timeTravel;
        display.OnTriggerDisplayText();
        EXPECT_EQ(label.text, c.expected) << c.speedOnly << c.timeTravel << " " << c.value;
    }
}

TEST_F(FloatTextTest, TimeTravelShowsItsHintOnlyWithTheSpeedCap) {
    SceneObject& hint = engine.createObject("Hint", &scene);
    hint.setActive(false);
    // The Nothing type separates the hint from the text: the hint is expected to appear although
    // this display writes no number.
    UI_AddDisplayFloatText& display = floatDisplay(Display::Nothing, 50);
    display.Time_Travel = true;
    display.Time_Travel_Hint_text = &hint;
    display.OnTriggerDisplayText();
    EXPECT_FALSE(hint.activeSelf()) << "Speed_Only is off";

    display.Speed_Only = true;
    display.OnTriggerDisplayText();
    EXPECT_TRUE(hint.activeSelf()) << "even when the display type writes nothing";

    // With the hint removed, 150 must still be cut to 100, so the missing object may skip only the
    // hint step.
    display.Time_Travel_Hint_text = nullptr;
    display.selectDisplayType = Display::Linear;
    display.targetFloatValue.constantValue = 150;
    display.OnTriggerDisplayText();
    EXPECT_EQ(label.text, " 100 ") << "the cap holds without a hint object";
}

TEST_F(FloatTextTest, NothingTheEnableFlagAndAnAbsentLabelWriteNothing) {
    label.text = "kept";
    UI_AddDisplayFloatText& display = floatDisplay(Display::Nothing, 5);
    display.OnTriggerDisplayText();
    EXPECT_EQ(label.text, "kept");

    // Each stage lifts the previous obstacle and adds another: first the display type, then the
    // enable flag, then the label. The last call has none of them and writes, so none of the
    // earlier refusals leaves a lasting block.
    display.selectDisplayType = Display::Linear;
    display.OnTriggerIsEnableDisplayText(false);
    display.OnTriggerDisplayText();
    EXPECT_EQ(label.text, "kept");

    display.OnTriggerIsEnableDisplayText(true);
    display.targetText = nullptr;
    display.OnTriggerDisplayText();
    EXPECT_EQ(label.text, "kept");

    display.targetText = &label;
    display.OnTriggerDisplayText();
    EXPECT_EQ(label.text, " 5 ");
}

TEST_F(FloatTextTest, CounterClimbsThroughCeilingsThenCountsBackFromTheLastShownNumber) {
    UI_AddDisplayFloatText& display = floatDisplay(Display::Counter, 10);
    display.OnTriggerDisplayText();
    // 1.2 s covers the one-second count with some room, so the last text collected is the final
    // number.
    const std::vector<std::string> up = labelTexts(1.2);
    expectCount(up, 0, 10);
    EXPECT_GT(up.size(), 5u) << "the count shows the numbers on the way";
    // lastValue ends on the target because the next count takes it as its starting point: the
    // second request goes from 10 down to 4 instead of from 0 up to 4.
    EXPECT_FLOAT_EQ(display.lastValue, 10);

    display.targetFloatValue.constantValue = 4;
    display.OnTriggerDisplayText();
    const std::vector<std::string> down = labelTexts(1.2);
    expectCount(down, 10, 4);
    EXPECT_FLOAT_EQ(display.lastValue, 4);
}

TEST_F(FloatTextTest, CounterShowsTheCeilingOfAFractionalEnd) {
    UI_AddDisplayFloatText& display = floatDisplay(Display::Counter, 4.2f);
    display.counterUpdateTime.constantValue = 0.5f;
    display.OnTriggerDisplayText();
    run(0.7);
    EXPECT_EQ(label.text, " 5 ");
    // Only the shown text is rounded up. lastValue keeps the exact 4.2, so a later count starts
    // from the real value and not from 5.
    EXPECT_FLOAT_EQ(display.lastValue, 4.2f);
}

TEST_F(FloatTextTest, TheCountThatEndsLastLeavesItsNumber) {
    UI_AddDisplayFloatText& display = floatDisplay(Display::Counter, 10);
    display.OnTriggerDisplayText();
    run(0.2);
    // A new request does not stop a running count. The first one lasts from 0 to 1 s and the
    // second from 0.2 to 0.4 s, both writing to the same label, so after the second has ended on 4
    // the first goes on and leaves 10.
    display.targetFloatValue.constantValue = 4;
    display.counterUpdateTime.constantValue = 0.2f;
    display.OnTriggerDisplayText();
    run(1.2);
    EXPECT_EQ(label.text, " 10 ") << "the longer first count ends last";
}

TEST_F(FloatTextTest, ACountEndsQuietlyWithItsComponentOrItsLabel) {
    UI_AddDisplayFloatText& display = floatDisplay(Display::Counter, 10);
    display.OnTriggerDisplayText();
    run(0.3);
    engine.destroy(display);
    engine.frame();  // destruction lands at the end of this frame
    // Takes a copy after the frame in which the destruction lands. A copy taken before it could
    // miss a last write made during that frame and fail for no reason.
    const std::string shown = label.text;
    run(1);
    EXPECT_EQ(label.text, shown) << "a destroyed display stops writing";

    Text& other = engine.createObject("OtherLabel", &scene).addComponent<Text>();
    UI_AddDisplayFloatText& second = floatDisplay(Display::Counter, 10);
    second.targetText = &other;
    second.OnTriggerDisplayText();
    run(0.3);
    // Here the label goes and the display stays. The count must notice that its target is gone
    // while it still carries lastValue on to 10.
    engine.destroy(other.object());
    run(1);
    EXPECT_FLOAT_EQ(second.lastValue, 10) << "the count runs on without its label";
}

// ---- UI_AddDisplayIntegerText and UI_AddDisplayIntegerText3D --------------------------------

TEST_F(UiDisplaysTest, IntegerTextWritesDecimalOrCounts) {
    Var_Integer& score = engine.assets().create<Var_Integer>("I_Score");
    UI_AddDisplayIntegerText& display = build<UI_AddDisplayIntegerText>("IntegerDisplay");
    display.targetText = &label;
    display.selectDisplayType = UI_AddDisplayIntegerText::DisplayType::Linear;
    display.targetIntegerValue.useConstant = false;
    display.targetIntegerValue.variable = &score;
    display.preText = constantText("Score");
    display.counterUpdateTime.constantValue = 0.5f;
    wake(display);
    score.Value = -12;
    display.OnTriggerDisplayText();
    EXPECT_EQ(label.text, "Score -12 ");

    score.Value = 6;
    // The pre text is cleared because expectCount strips just one character before the number.
    display.preText = constantText("");
    display.selectDisplayType = UI_AddDisplayIntegerText::DisplayType::Counter;
    display.OnTriggerDisplayText();
    // The count has to start at 0 or above, so the -12 written by the linear display must not have
    // become its starting point: only counting moves lastValue.
    expectCount(labelTexts(0.7), 0, 6);
    EXPECT_FLOAT_EQ(display.lastValue, 6);

    label.text = "kept";
    display.selectDisplayType = UI_AddDisplayIntegerText::DisplayType::Nothing;
    display.OnTriggerDisplayText();
    EXPECT_EQ(label.text, "kept");
}

TEST_F(UiDisplaysTest, Text3DStartsItsCountFromTheNumberItShowedOnCreation) {
    struct Case {
        std::string initial;
        float lastValue;
    };
    // The whole text must be a number, with spaces around it allowed. \"12abc\" therefore gives 0
    // and not 12, and \"nan\" gives 0 although number parsers commonly accept it, since a count
    // could not start from it.
    const Case cases[] = {{"25", 25}, {" 7.5 ", 7.5f}, {"-3", -3}, {"abc", 0}, {"12abc", 0}, {"", 0}, {"nan", 0}};
    for (const Case& c : cases) {
        MeshText& text = engine.createObject("Text3D", &scene).addComponent<MeshText>();
        text.text = c.initial;
        UI_AddDisplayIntegerText3D& display = build<UI_AddDisplayIntegerText3D>("Display3D");
        display.targetText = &text;
        // The text is read during wake, so it has to be in place before this line; a later change
        // to it would not affect lastValue.
        wake(display);
        EXPECT_FLOAT_EQ(display.lastValue, c.lastValue) << "'" << c.initial << "'";
    }

    UI_AddDisplayIntegerText3D& absent = build<UI_AddDisplayIntegerText3D>("Display3D");
    wake(absent);
    EXPECT_FLOAT_EQ(absent.lastValue, 0);
    // There is no text to compare here. The call only has to return without touching the absent
    // label.
    absent.OnTriggerDisplayText();
}

TEST_F(UiDisplaysTest, Text3DCountsFrom25AndSetsItsValueWithoutShowingIt) {
    MeshText& text = engine.createObject("Text3D", &scene).addComponent<MeshText>();
    text.text = "25";
    Var_Integer& coins = engine.assets().create<Var_Integer>("I_Coins");
    UI_AddDisplayIntegerText3D& display = build<UI_AddDisplayIntegerText3D>("Display3D");
    display.targetText = &text;
    display.selectDisplayType = UI_AddDisplayIntegerText3D::DisplayType::Counter;
    display.counterUpdateTime.constantValue = 0.5f;
    display.targetIntegerValue.useConstant = false;
    display.targetIntegerValue.variable = &coins;
    wake(display);

    // The display reads a variable here, so the new value is written through to the shared
    // Var_Integer, where its other readers see it too.
    display.OnTriggerSetTargetIntegerValue(30);
    EXPECT_EQ(coins.Value, 30);
    EXPECT_EQ(text.text, "25") << "setting the value shows nothing";

    display.OnTriggerDisplayText();
    // The count runs from 25, the number parsed at wake, up to 30. Starting from 0 would fail the
    // first comparison in expectCount.
    expectCount(textsOver(0.7, text.text), 25, 30);
    EXPECT_FLOAT_EQ(display.lastValue, 30);
}

// ---- UI_AddDisplayTimer -----------------------------------------------------------------------

class DisplayTimerTest : public UiDisplaysTest {
protected:
    // Counts the completion list on its own, while the inherited probe counts the threshold list,
    // so a test can tell which of the two fired.
    Probe& completeProbe = engine.createObject("CompleteProbe", &scene).addComponent<Probe>();

    // from is the starting time, threshold the remaining time at which the current-events list
    // fires, and delay the wait between reaching zero and the completion list. The timer is woken
    // but not started.
    UI_AddDisplayTimer& countdown(float from, float threshold, float delay) {
        UI_AddDisplayTimer& timer = build<UI_AddDisplayTimer>("Countdown");
        timer.targetTime.constantValue = from;
        timer.targetTextReference = &label;
        timer.currentTime.constantValue = threshold;
        timer.delayTime.constantValue = delay;
        callProbe(timer.targetCurrentEvents);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(timer.targetCompleteEvents.add(completeProbe, "OnTriggerCount"));
        wake(timer);
        return timer;
    }
};

TEST_F(DisplayTimerTest, CountsDownInTenthsFiresTheThresholdOnceAndCompletesAfterTheDelay) {
    UI_AddDisplayTimer& timer = countdown(10, 3, 0.5f);
    run(0.5);
    EXPECT_TRUE(label.text.empty()) << "idle until started";

    timer.OnTriggerStartTimer();
    engine.frame();
    EXPECT_EQ(label.text, "10.0");
    run(0.5);
    EXPECT_EQ(label.text, "9.5");

    while (probe.count() == 0 && now() < 20) engine.frame();
    // The loop above also stops at 20 s, so a list that never fires fails here instead of hanging
    // the run.
    ASSERT_EQ(probe.count(), 1);
    EXPECT_LE(timer.timer, 3.0f);
    // Together with the line above this pins the firing to the crossing: the remaining time is at
    // or just under 3 and less than two frames past it.
    EXPECT_GT(timer.timer, 3.0f - 2 * kFrame);
    EXPECT_EQ(label.text, "3.0");

    while (timer.isEnableTimer && now() < 20) engine.frame();
    EXPECT_EQ(label.text, "0.0");
    EXPECT_EQ(timer.timer, 0);
    // The completion delay is measured from the frame in which the countdown switched itself off,
    // not from the start or the threshold.
    const double zeroAt = now();
    while (completeProbe.count() == 0 && now() < 20) engine.frame();
    ASSERT_EQ(completeProbe.count(), 1);
    expectDueAt(completeProbe.times[0], zeroAt, 0.5);
    EXPECT_EQ(probe.count(), 1);

    timer.OnTriggerStartTimer();
    // 11 s covers the second 10 s countdown plus the 0.5 s completion delay.
    run(11);
    EXPECT_EQ(completeProbe.count(), 2) << "a restart counts down and completes again";
    EXPECT_EQ(probe.count(), 1) << "the threshold list fires once in the component's life";
}

TEST_F(DisplayTimerTest, TheFrameReachingZeroShowsItsValueAndCompletionFollows) {
    // A threshold of -1 and no delay keep the other features out of the way. The start of 0.05 s
    // is short, so the countdown crosses zero within a few frames and can land slightly below it.
    UI_AddDisplayTimer& timer = countdown(0.05f, -1, 0);
    timer.OnTriggerStartTimer();
    while (timer.timer > 0) engine.frame();
    // Zero is handled in two steps. The frame that crosses it shows the text and may leave a small
    // negative remainder; the following frame clears isEnableTimer and sets timer to exactly 0.
    EXPECT_TRUE(timer.isEnableTimer) << "completion comes on the next frame";
    EXPECT_EQ(label.text, "0.0") << "a value just below zero shows without a minus sign";
    engine.frame();
    EXPECT_FALSE(timer.isEnableTimer);
    EXPECT_EQ(timer.timer, 0);
}

TEST_F(DisplayTimerTest, StartedAtZeroItCompletesOnTheNextFrame) {
    // The threshold equals the starting time, so a plain comparison would count it as reached. The
    // probe must stay at 0 because the completion branch is taken first.
    UI_AddDisplayTimer& timer = countdown(0, 0, 0);
    timer.OnTriggerStartTimer();
    engine.frame();
    EXPECT_FALSE(timer.isEnableTimer);
    EXPECT_EQ(label.text, "0.0");
    run(0.1);
    EXPECT_EQ(completeProbe.count(), 1);
    EXPECT_EQ(probe.count(), 0) << "the threshold list is only checked while time is left";
}

TEST_F(DisplayTimerTest, WithoutALabelItWaitsWithTimeLeftAndStillCompletesAtZero) {
    UI_AddDisplayTimer& timer = countdown(2, 1, 0);
    timer.targetTextReference = nullptr;
    timer.OnTriggerStartTimer();
    run(3);
    // After 3 s a 2 s countdown would be over, yet the full 2 s remain: without a label no time is
    // taken off, and the timer stays enabled.
    EXPECT_TRUE(timer.isEnableTimer);
    EXPECT_FLOAT_EQ(timer.timer, 2);
    EXPECT_EQ(completeProbe.count(), 0);

    // With nothing left to count the label is not needed, so a restart from 0 goes straight to
    // completion.
    timer.targetTime.constantValue = 0;
    timer.OnTriggerStartTimer();
    run(0.1);
    EXPECT_FALSE(timer.isEnableTimer);
    EXPECT_EQ(completeProbe.count(), 1);
}

// ---- UI_AddButtonActiveInactive ---------------------------------------------------------------

TEST_F(UiDisplaysTest, ButtonEnablerSwitchesInteractableAndIgnoresAnAbsentButton) {
    Button& button = engine.createObject("Button", &scene).addComponent<Button>();
    UI_AddButtonActiveInactive& enabler = build<UI_AddButtonActiveInactive>("Enabler");
    enabler.targetButton = &button;
    wake(enabler);
    enabler.OnTriggerInactivateButton();
    EXPECT_FALSE(button.interactable);
    EXPECT_FALSE(button.click()) << "an unusable button ignores taps";
    enabler.OnTriggerActivateButton();
    EXPECT_TRUE(button.interactable);

    enabler.targetButton = nullptr;
    enabler.OnTriggerInactivateButton();
    // Still true from the activation above, which shows that the call without a target left the
    // old button alone.
    EXPECT_TRUE(button.interactable);
}

// ---- UI_AddOnOffButton ------------------------------------------------------------------------

class OnOffButtonTest : public UiDisplaysTest {
protected:
    // Follows the off state: true while the button is off and false while it is on.
    Var_Boolean& muted = engine.assets().create<Var_Boolean>("B_Muted");

    // Takes the engine and scene as arguments so that the restart test can build the same toggle
    // in a second engine. The component is returned dormant, because the stored state is restored
    // at wake and callers still adjust fields before that.
    UI_AddOnOffButton& toggle(Engine& in, Scene& where, Button& button, const std::string& key) {
        UI_AddOnOffButton& component = in.createDormant("Toggle", &where).addComponent<UI_AddOnOffButton>();
        component.targetButton = &button;
        component.onIcon = "sound_on";
        component.offIcon = "sound_off";
        component.buttonState.useConstant = false;
        component.buttonState.variable = &muted;
        component.DB_Key = constantText(key);
        component.delayTime = 0.3f;
        return component;
    }
    Button& button = engine.createObject("SoundButton", &scene).addComponent<Button>();
};

TEST_F(OnOffButtonTest, FreshInstallStartsOffAndEachSwitchStoresAndNotifiesOncePerDelay) {
    UI_AddOnOffButton& sound = toggle(engine, scene, button, "SoundKey");
    callProbe(sound.targetEvents);
    wake(sound);
    EXPECT_TRUE(sound.isButtonOff);
    // No AudioMode is stored, which reads as 0 and means off. Waking then applies that state
    // fully: variable, picture and a 0 under the component's own key.
    EXPECT_TRUE(muted.Value);
    EXPECT_EQ(button.picture, "sound_off");
    EXPECT_TRUE(engine.prefs().hasKey("SoundKey"));
    EXPECT_EQ(engine.prefs().getInt("SoundKey"), 0);
    EXPECT_FALSE(engine.prefs().hasKey("AudioMode")) << "restoring reads, never writes, AudioMode";

    const double switchedAt = now();
    sound.OnTriggerSwitchButtonMode();
    EXPECT_FALSE(muted.Value);
    EXPECT_EQ(button.picture, "sound_on");
    EXPECT_EQ(engine.prefs().getInt("SoundKey"), 1);
    run(0.5);
    ASSERT_EQ(probe.count(), 1);
    expectDueAt(probe.times[0], switchedAt, 0.3);

    // The state goes from on to off and back to on. The second switch falls inside the 0.3 s
    // delay, so it changes the state at once but adds no second notification; the count rises from
    // 1 to 2.
    sound.OnTriggerSwitchButtonMode();
    run(0.1);
    sound.OnTriggerSwitchButtonMode();
    run(0.5);
    EXPECT_EQ(probe.count(), 2) << "two switches within the delay notify once";
    EXPECT_EQ(button.picture, "sound_on");
}

TEST_F(OnOffButtonTest, ActivationRestoresFromAudioModeWhateverTheKey) {
    struct Case {
        bool stored;
        int32_t audioMode;
        bool offBefore;
        bool offAfter;
    };
    // Only 0 and 1 decide the state: 0 or nothing stored gives off, 1 gives on. Other numbers such
    // as 5 and -1 keep whatever isButtonOff held before waking.
    const Case cases[] = {
        {false, 0, false, true}, {true, 0, false, true}, {true, 1, true, false},
        {true, 5, true, true},   {true, 5, false, false}, {true, -1, false, false},
    };
    for (const Case& c : cases) {
        // The rows share one preference store, so without this the AudioMode of one row would
        // reach the next, including a row meant to have none.
        engine.prefs().deleteAll();
        if (c.stored) engine.prefs().setInt("AudioMode", c.audioMode);
        UI_AddOnOffButton& sound = toggle(engine, scene, button, "OtherKey");
        sound.isButtonOff = c.offBefore;
        wake(sound);
        // buttonMode keeps the raw number that was read, even one such as 5 that does not change
        // the state.
        EXPECT_EQ(sound.buttonMode, c.stored ? c.audioMode : 0);
        EXPECT_EQ(sound.isButtonOff, c.offAfter) << "AudioMode " << c.audioMode;
        // The restored state is written to the component's own key as 0 for off and 1 for on, also
        // when AudioMode held neither.
        EXPECT_EQ(engine.prefs().getInt("OtherKey"), c.offAfter ? 0 : 1);
        EXPECT_EQ(engine.prefs().getInt("AudioMode"), c.audioMode) << "the restore key is left alone";
    }
}

TEST_F(OnOffButtonTest, AMissingIconChangesNeitherPictureNorStoredValue) {
    UI_AddOnOffButton& sound = toggle(engine, scene, button, "SoundKey");
    // Only the on picture is missing. Waking restores the off state, so its picture and the stored
    // 0 go through as usual.
    sound.onIcon.clear();
    button.picture = "plain";
    wake(sound);
    EXPECT_EQ(button.picture, "sound_off");
    sound.OnTriggerSwitchButtonMode();
    EXPECT_FALSE(muted.Value) << "the state is still written";
    EXPECT_EQ(button.picture, "sound_off");
    // Storing goes together with setting the picture, so the value stays at 0 from waking although
    // the variable has already changed.
    EXPECT_EQ(engine.prefs().getInt("SoundKey"), 0);
}

TEST_F(OnOffButtonTest, WithoutItsButtonTheSwitchDoesNothing) {
    UI_AddOnOffButton& sound = toggle(engine, scene, button, "SoundKey");
    callProbe(sound.targetEvents);
    sound.targetButton = nullptr;
    wake(sound);
    sound.OnTriggerSwitchButtonMode();
    // 0.5 s outlasts the 0.3 s delay, so a notification scheduled by mistake would have reached
    // the probe by now.
    run(0.5);
    EXPECT_TRUE(sound.isButtonOff);
    EXPECT_EQ(probe.count(), 0);
}

TEST_F(OnOffButtonTest, WithTheAudioModeKeyTheStateSurvivesARestart) {
    // The preferences go to a real file, since the state has to pass from one engine to the next.
    const std::filesystem::path dir = std::filesystem::path(SEASIDE_BINARY_DIR) / "ui_displays_test_prefs";
    // Clears what an interrupted earlier run may have left; a stored 1 would break the first
    // round, which expects a fresh install.
    std::filesystem::remove_all(dir);
    EngineConfig config;
    config.prefsPath = dir / "prefs.db";
    config.memoryAnalytics = true;
    for (int run = 0; run < 2; ++run) {
        // The engine is local to the loop body, so the first one is destroyed before the second
        // opens the same file.
        Engine game(config);
        Scene& level = game.createScene("Level");
        Button& soundButton = game.createObject("SoundButton", &level).addComponent<Button>();
        // The component restores from AudioMode and stores under DB_Key. Only when both are the
        // same key does a switch come back after a restart; with another key the stored value
        // would not be read at wake.
        UI_AddOnOffButton& sound = toggle(game, level, soundButton, "AudioMode");
        // Wakes through the local engine, because the toggle belongs to game and not to the
        // fixture's engine.
        game.wake(sound.object());
        if (run == 0) {
            EXPECT_TRUE(sound.isButtonOff);
            // Switches to on and stores 1, which the second round must read back. Off would prove
            // nothing, as it is also the state of a fresh install.
            sound.OnTriggerSwitchButtonMode();
        } else {
            EXPECT_FALSE(sound.isButtonOff) << "the switched-on state came back";
            EXPECT_EQ(soundButton.picture, "sound_on");
        }
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace seaside::kit::test
