/*
 * Formats a float and puts it in a label when the display entry point is called, not every frame.
 * The call passes the enable flag and label check first, then takes the value through the optional
 * speed cap, and then either writes it at once or hands it to a count that starts from lastValue.
 * Changes to the value in between stay unseen until the next call.
 */
#include "kit/ui/UI_AddDisplayFloatText.h"

#include "kit/ui/display_text.h"
#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
// Kept in the order of DisplayType's values, because the array carries no other link to them.
constexpr const char* kDisplayTypeNames[] = {"Nothing", "Linear", "Counter"};
constexpr float kSpeedCap = 98;
constexpr float kTimeTravelSpeedCap = 100;
} // namespace

// Limits the value only when Speed_Only is set: 98.5 then shows as 98, but stays 98.5 in
// time-travel mode, where 120 becomes 100. Negative values pass through, as there is no lower
// bound.
float UI_AddDisplayFloatText::cappedValue() {
    float value = targetFloatValue.Value();
    if (!Speed_Only) return value;
    if (Time_Travel) {
        // The hint is activated whatever the speed is, even below the cap, and nothing in this
        // class deactivates it again.
        if (SceneObject* hint = Time_Travel_Hint_text.get()) hint->setActive(true);
        return value >= kTimeTravelSpeedCap ? kTimeTravelSpeedCap : value;
    }
    return value >= kSpeedCap ? kSpeedCap : value;
}

void UI_AddDisplayFloatText::OnTriggerDisplayText() {
    if (!isEnableDisplayText || !targetText) return;
    // Runs before the display type is looked at, so with Nothing selected the time-travel hint can
    // still be activated while the label stays as it is.
    float value = cappedValue();
    switch (selectDisplayType) {
    case DisplayType::Linear:
        targetText->text = joinDisplayText(preText, defaultFloatText(value), postText);
        break;
    case DisplayType::Counter:
        // The callback looks the label up again for each number, so a label that disappears during
        // a count is skipped. It uses this component and reads the pre and post texts at that
        // moment, not as they were at the start.
        startCount(*this, lastValue, value, counterUpdateTime.Value(), [this](const std::string& number) {
            if (Text* label = targetText.get()) label->text = joinDisplayText(preText, number, postText);
        });
        break;
    case DisplayType::Nothing:
        break;
    }
}

// Gates later display calls only. The label keeps its text, and the count callback does not test
// this flag.
void UI_AddDisplayFloatText::OnTriggerIsEnableDisplayText(bool value) { isEnableDisplayText = value; }

void UI_AddDisplayFloatText::reflect(TypeBuilder<UI_AddDisplayFloatText>& type) {
    type.name("Tarvell.UI.UI_AddDisplayFloatText").menu("_Tarvell/UI/UI_AddDisplayFloatText");
    type.field("targetText", &UI_AddDisplayFloatText::targetText).hint("HINT: Label that shows the value!").required();
    type.field("selectDisplayType", &UI_AddDisplayFloatText::selectDisplayType)
        .enumNames(kDisplayTypeNames)
        .hint("HINT: Show the value at once or count to it!");
    type.field("counterUpdateTime", &UI_AddDisplayFloatText::counterUpdateTime)
        .hint("HINT: Seconds a count takes!");
    type.field("preText", &UI_AddDisplayFloatText::preText).hint("HINT: Text before the value!");
    type.field("targetFloatValue", &UI_AddDisplayFloatText::targetFloatValue).hint("HINT: Float value shown!");
    type.field("postText", &UI_AddDisplayFloatText::postText).hint("HINT: Text after the value!");
    type.field("isEnableDisplayText", &UI_AddDisplayFloatText::isEnableDisplayText)
        .hint("HINT: Shows the value only while true!");
    type.field("lastValue", &UI_AddDisplayFloatText::lastValue)
        .hint("HINT: Number the last count showed!")
        .runtimeOnly();
    type.field("Speed_Only", &UI_AddDisplayFloatText::Speed_Only).hint("HINT: Caps the shown speed at 98!");
    type.field("Time_Travel", &UI_AddDisplayFloatText::Time_Travel)
        .hint("HINT: Raises the speed cap to 100 and shows the hint!");
    type.field("Time_Travel_Hint_text", &UI_AddDisplayFloatText::Time_Travel_Hint_text)
        .hint("HINT: Object activated in time-travel mode!");
    type.entry("OnTriggerDisplayText", &UI_AddDisplayFloatText::OnTriggerDisplayText);
    type.entry("OnTriggerIsEnableDisplayText", &UI_AddDisplayFloatText::OnTriggerIsEnableDisplayText);
}

} // namespace seaside::kit
