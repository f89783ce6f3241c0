/*
 * Fades an image by writing its colour frame by frame, without the tween service.
 * OnTriggerFadingImage resets the clock and sets isEnableTimer; from then on onFrame advances
 * ActiveTime, derives the alpha and clears the flag once the fade is complete. A finished fade-out
 * also schedules TriggerEvents, which invokes the response list after delayTime.
 */
#include "kit/animations/UI_AddAnimationFadingImage.h"

#include "kit/animations/ui_fade.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kFadingTypeNames[] = {"Nothing", "FadeOut", "FadeIn"};
static_assert(std::size(kFadingTypeNames) == UI_AddAnimationFadingImage::kFadingTypeCount);
} // namespace

void UI_AddAnimationFadingImage::onFirstFrame() {
    // The colour is taken once, and its red, green and blue are written back on each fading frame,
    // so a tint given to the image later is overwritten by the next fade.
    if (Image* image = targetImage.get()) tempColor = image->color;
}

void UI_AddAnimationFadingImage::onFrame() {
    Image* image = targetImage.get();
    if (!isEnableTimer || !image) return;
    const bool fadeOut = selectFadingType == FadingType::FadeOut;
    if (!fadeOut && selectFadingType != FadingType::FadeIn) return;
    // The clock advances only past the checks above, so a fade without an image waits where it is
    // and does not run out.
    ActiveTime += engine().time().deltaTime;
    alpha = fadeOut ? fadeAlpha(1, 0, ActiveTime, time.Value()) : fadeAlpha(0, 1, ActiveTime, time.Value());
    image->color = {tempColor.r, tempColor.g, tempColor.b, alpha};
    // A fade-in ends at full alpha without the list, instead of rewriting it every frame.
    if (fadeOut ? alpha <= 0 : alpha >= 1) isEnableTimer = false;
    // The flag was cleared just above, so a fade-out gets here once and the list is scheduled
    // once. The name has to match the action published in reflect.
    if (fadeOut && alpha <= 0) schedule("TriggerEvents", delayTime);
}

void UI_AddAnimationFadingImage::OnTriggerFadingImage() {
    // A duration that cannot be read stops the start here, reported once, not every frame.
    time.Value();
    // Triggering again during a fade restarts it: a fade-out 1.5 seconds into a duration of 2 goes
    // back to full alpha.
    ActiveTime = 0;
    isEnableTimer = true;
}

void UI_AddAnimationFadingImage::TriggerEvents() {
    targetEvents.invoke();
}

void UI_AddAnimationFadingImage::reflect(TypeBuilder<UI_AddAnimationFadingImage>& type) {
    type.name("Tarvell.Animations.UI_AddAnimationFadingImage")
        .menu("_Tarvell/Animations/UI_AddAnimationFadingImage");
    type.field("selectFadingType", &UI_AddAnimationFadingImage::selectFadingType)
        .enumNames(kFadingTypeNames)
        .hint("HINT: Select whether the image fades out or in!");
    type.field("targetImage", &UI_AddAnimationFadingImage::targetImage).hint("HINT: Image that fades!");
    type.field("time", &UI_AddAnimationFadingImage::time).hint("HINT: Duration of the fade in seconds!");
    type.field("delayTime", &UI_AddAnimationFadingImage::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay of the events after a fade-out!");
    type.field("targetEvents", &UI_AddAnimationFadingImage::targetEvents)
        .hint("HINT: Events fired after a fade-out!");
    type.field("alpha", &UI_AddAnimationFadingImage::alpha).hint("HINT: Alpha last applied!").runtimeOnly();
    type.field("ActiveTime", &UI_AddAnimationFadingImage::ActiveTime)
        .hint("HINT: Seconds since the fade started!")
        .runtimeOnly();
    // Unlike the clock and the alpha, this flag is not marked as runtime state; set to true
    // beforehand, it lets onFrame fade without a trigger.
    type.field("isEnableTimer", &UI_AddAnimationFadingImage::isEnableTimer)
        .hint("HINT: True while the fade runs!");
    type.field("tempColor", &UI_AddAnimationFadingImage::tempColor)
        .hint("HINT: Colour of the image before the first frame!")
        .runtimeOnly();
    type.entry("OnTriggerFadingImage", &UI_AddAnimationFadingImage::OnTriggerFadingImage);
    type.action("TriggerEvents", &UI_AddAnimationFadingImage::TriggerEvents);
}

} // namespace seaside::kit
