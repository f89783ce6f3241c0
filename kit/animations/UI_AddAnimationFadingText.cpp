/*
 * Puts a message on a label and fades the label by writing its colour frame by frame.
 * OnTriggerFadingText reads the message and the duration, sets the text and starts the clock;
 * onFrame then moves the alpha until it reaches its end value and clears isEnableTimer. A finished
 * fade-out invokes the response list directly in that same frame.
 */
#include "kit/animations/UI_AddAnimationFadingText.h"

#include "kit/animations/ui_fade.h"
#include "platform/core/engine.h"

#include <iterator>
#include <string>

namespace seaside::kit {
namespace {
constexpr const char* kFadingTypeNames[] = {"Nothing", "FadeOut", "FadeIn"};
static_assert(std::size(kFadingTypeNames) == UI_AddAnimationFadingText::kFadingTypeCount);
} // namespace

void UI_AddAnimationFadingText::onFirstFrame() {
    // The original alpha is kept too but not used by the fade, which runs between 0 and 1 even for
    // a label that began half transparent.
    if (Text* label = targetText.get()) tempColor = label->color;
}

void UI_AddAnimationFadingText::onFrame() {
    Text* label = targetText.get();
    if (!isEnableTimer || !label) return;
    const bool fadeOut = selectFadingType == FadingType::FadeOut;
    // With Nothing selected the flag stays set and the clock stands still, so choosing a direction
    // later lets the waiting fade begin.
    if (!fadeOut && selectFadingType != FadingType::FadeIn) return;
    ActiveTime += engine().time().deltaTime;
    alpha = fadeOut ? fadeAlpha(1, 0, ActiveTime, time.Value()) : fadeAlpha(0, 1, ActiveTime, time.Value());
    label->color = {tempColor.r, tempColor.g, tempColor.b, alpha};
    // A fade-in ends at full alpha without the list, instead of rewriting it every frame.
    if (fadeOut ? alpha <= 0 : alpha >= 1) isEnableTimer = false;
    // The list runs after the flag is cleared, so a response that calls OnTriggerFadingText starts
    // a new fade; clearing the flag afterwards would end that fade at once.
    if (fadeOut && alpha <= 0) targetEvents.invoke();
}

void UI_AddAnimationFadingText::OnTriggerFadingText() {
    // Both values are read first, so a faulty reference starts nothing and is reported once.
    const std::string message = textMessage.Value();
    time.Value();
    // The text changes before the first frame of the new fade is drawn up. Without a label the
    // timer is still started, and the fade waits in onFrame until there is one.
    if (Text* label = targetText.get()) label->text = message;
    ActiveTime = 0;
    isEnableTimer = true;
}

void UI_AddAnimationFadingText::reflect(TypeBuilder<UI_AddAnimationFadingText>& type) {
    type.name("Tarvell.Animations.UI_AddAnimationFadingText")
        .menu("_Tarvell/Animations/UI_AddAnimationFadingText");
    type.field("selectFadingType", &UI_AddAnimationFadingText::selectFadingType)
        .enumNames(kFadingTypeNames)
        .hint("HINT: Select whether the label fades out or in!");
    type.field("targetText", &UI_AddAnimationFadingText::targetText).hint("HINT: Label that fades!");
    type.field("textMessage", &UI_AddAnimationFadingText::textMessage)
        .hint("HINT: Text shown when the fade starts!");
    type.field("time", &UI_AddAnimationFadingText::time).hint("HINT: Duration of the fade in seconds!");
    type.field("targetEvents", &UI_AddAnimationFadingText::targetEvents)
        .hint("HINT: Events fired when a fade-out ends!");
    type.field("alpha", &UI_AddAnimationFadingText::alpha).hint("HINT: Alpha last applied!").runtimeOnly();
    type.field("ActiveTime", &UI_AddAnimationFadingText::ActiveTime)
        .hint("HINT: Seconds since the fade started!")
        .runtimeOnly();
    // Published without the runtime mark, so a true value set beforehand starts a fade with no
    // trigger, and then textMessage is not applied.
    type.field("isEnableTimer", &UI_AddAnimationFadingText::isEnableTimer)
        .hint("HINT: True while the fade runs!");
    type.field("tempColor", &UI_AddAnimationFadingText::tempColor)
        .hint("HINT: Colour of the label before the first frame!")
        .runtimeOnly();
    type.entry("OnTriggerFadingText", &UI_AddAnimationFadingText::OnTriggerFadingText);
}

} // namespace seaside::kit
