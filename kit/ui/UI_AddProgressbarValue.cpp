/*
 * Eases an image's fill towards the ratio of two floats, in either direction, so the bar also
 * falls when the value falls. Each frame reads the fill back from the image and moves it by a
 * share of the remaining distance, so the image itself holds the progress between frames. While
 * the bar is full, a delayed call to the response list is requested on each working frame.
 * Activation zeroes the current value but not the image, which then eases down if the bar is
 * enabled.
 */
#include "kit/ui/UI_AddProgressbarValue.h"

#include "kit/ui/progress_bar.h"
#include "platform/core/engine.h"

#include <algorithm>

namespace seaside::kit {
namespace {
constexpr const char* kLookingTypeNames[] = {"Nothing", "LookAtCamera"};
} // namespace

// Each activation starts the bar's value over, also in a variable shared behind it.
void UI_AddProgressbarValue::onActivate() {
    mainCamera = Camera::main(engine());
    // Skipped for a reference whose variable was never given, as there is nothing to reset.
    if (curentProgressValue.usable()) curentProgressValue.Value(0.0f);
}

void UI_AddProgressbarValue::onFrame() {
    Image* image = progressImage.get();
    if (!isEnableTimer || !image) return;
    // A reference set to a variable that was never given leaves the bar standing.
    if (!curentProgressValue.usable() || !maxProgressValue.usable() || !progressSmooth.usable() ||
        !delayTime.usable())
        return;
    // 0/0 gives NaN, which the image stores as an empty bar.
    const float ratio = curentProgressValue.Value() / maxProgressValue.Value();
    // The share of the gap closed this frame. The upper limit keeps a long frame from
    // overshooting: a rate of 5 over 0.5 s would give 2.5, but 1 lands exactly on the ratio. The
    // lower limit makes a negative rate hold the bar still.
    const float step = std::clamp(progressSmooth.Value() * engine().time().deltaTime, 0.0f, 1.0f);
    const float fill = image->fillAmount();
    // Each step shrinks with the gap: from 0 towards 1 with a step of 0.5, the fill goes 0.5,
    // 0.75, 0.875. The motion is quick at first and slow near the goal.
    image->setFillAmount(fill + (ratio - fill) * step);
    // Done after the fill update and on every working frame, so the bar follows the camera even
    // when its value is steady.
    if (selectLookAt == LookingType::LookAtCamera) turnToCamera(*this, mainCamera.get());
    // Stays enabled: while full, each completed call makes room for the next one.
    if (image->fillAmount() == 1.0f) scheduleTriggerEventsOnce(*this, delayTime.Value());
}

// Disabling freezes the image at its present fill, and enabling eases on from there. The current
// value is not reset here; only activation does that.
void UI_AddProgressbarValue::OnTriggerEnableProgressbar(bool isActive) {
    isEnableTimer = isActive;
    startTime = static_cast<float>(engine().time().time);
}

// Runs the list at the end of the delay without checking the bar again, so the events fire even if
// the fill has dropped or the bar was disabled meanwhile.
void UI_AddProgressbarValue::TriggerEvents() {
    triggerEvents.invoke();
}

void UI_AddProgressbarValue::reflect(TypeBuilder<UI_AddProgressbarValue>& type) {
    type.name("Tarvell.UI.UI_AddProgressbarValue").menu("_Tarvell/UI/UI_AddProgressbarValue");
    type.field("progressImage", &UI_AddProgressbarValue::progressImage)
        .hint("HINT: Image whose fill shows the value!");
    type.field("progressSmooth", &UI_AddProgressbarValue::progressSmooth)
        .hint("HINT: Easing rate per second!");
    type.field("maxProgressValue", &UI_AddProgressbarValue::maxProgressValue)
        .hint("HINT: Value of a full bar!");
    type.field("minProgressValue", &UI_AddProgressbarValue::minProgressValue)
        .hint("HINT: Lowest progress value!");
    type.field("curentProgressValue", &UI_AddProgressbarValue::curentProgressValue)
        .hint("HINT: Current progress value, zeroed on activation!");
    type.field("selectLookAt", &UI_AddProgressbarValue::selectLookAt)
        .enumNames(kLookingTypeNames)
        .hint("HINT: Turn the bar to the main camera!");
    type.field("delayTime", &UI_AddProgressbarValue::delayTime)
        .hint("HINT: Delay of the events while the bar is full!");
    type.field("triggerEvents", &UI_AddProgressbarValue::triggerEvents)
        .hint("HINT: Events fired while the bar is full!");
    type.field("startTime", &UI_AddProgressbarValue::startTime)
        .hint("HINT: Game time of the last enable call!")
        .runtimeOnly();
    type.field("isEnableTimer", &UI_AddProgressbarValue::isEnableTimer)
        .hint("HINT: The bar works while true!");
    type.field("mainCamera", &UI_AddProgressbarValue::mainCamera)
        .hint("HINT: Main camera, taken on activation!")
        .runtimeOnly();
    type.entry("OnTriggerEnableProgressbar", &UI_AddProgressbarValue::OnTriggerEnableProgressbar);
    type.action("TriggerEvents", &UI_AddProgressbarValue::TriggerEvents);
}

} // namespace seaside::kit
