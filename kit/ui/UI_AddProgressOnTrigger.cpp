/*
 * Moves an image's fill forward frame by frame until it reaches the ratio of the current to the
 * maximum value. The entry points only change the integers or the enable flag; the frame method
 * reads them, advances its own counter, currentProgress, and copies that to the image. When the
 * image reports a full bar, the work switches itself off and a delayed call leads to the response
 * list. Deactivation clears the counter but leaves the enable flag alone.
 */
#include "kit/ui/UI_AddProgressOnTrigger.h"

#include "kit/ui/progress_bar.h"
#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
// Follows the order of LookingType's values.
constexpr const char* kLookingTypeNames[] = {"Nothing", "LookAtCamera"};
} // namespace

// The camera is looked up here and not per frame, so a change of main camera is noticed at the
// next activation.
void UI_AddProgressOnTrigger::onActivate() {
    mainCamera = Camera::main(engine());
}

// The image keeps its fill; the next working frame starts the count again from empty.
void UI_AddProgressOnTrigger::onDeactivate() {
    currentProgress = 0;
}

void UI_AddProgressOnTrigger::onFrame() {
    Image* image = progressImage.get();
    if (!isEnableTimer || !image) return;
    // A reference set to a variable that was never given leaves the bar standing.
    if (!curentProgressValue.usable() || !maxProgressValue.usable() || !delayTime.usable()) return;
    // 0/0 gives NaN, which no fill is at or below: the bar holds.
    const float ratio =
        static_cast<float>(curentProgressValue.Value()) / static_cast<float>(maxProgressValue.Value());
    // The integers are divided as floats, so 3 of 4 gives 0.75 and not 0. The counter may pass the
    // ratio by up to one step: with a ratio of 0.5, a speed of 1 and frames of 0.25 s it goes
    // 0.25, 0.5, 0.75 and then holds, because 0.5 still passes the test.
    if (currentProgress <= ratio) {
        currentProgress += updateSmooth * engine().time().deltaTime;
        image->setFillAmount(currentProgress);
    }
    // Runs also on frames where the fill holds, so a bar waiting at a partial ratio keeps facing
    // the camera while it is enabled.
    if (selectLookAt == LookingType::LookAtCamera) turnToCamera(*this, mainCamera.get());
    // Tests the fill the image reports, not currentProgress, which can end above 1. A bar resting
    // at a partial ratio stays enabled and moves on once the ratio grows.
    if (image->fillAmount() == 1.0f) {
        // Without this the full bar would ask for the events again on every frame.
        isEnableTimer = false;
        scheduleTriggerEventsOnce(*this, delayTime.Value());
    }
}

// Only pauses or resumes: currentProgress is kept, so the fill goes on from where it stopped.
// Enabling a bar whose image is still full schedules the events again on the next working frame.
void UI_AddProgressOnTrigger::OnTriggerEnableProgressbar(bool isActive) {
    isEnableTimer = isActive;
}

// A value below the present fill does not pull the bar back; it holds until the ratio catches up
// with currentProgress.
void UI_AddProgressOnTrigger::OnTriggerSetCurrentProgressValue(int32_t value) {
    // A reference set to a variable that was never given has nothing to write to, so the call is
    // dropped.
    if (curentProgressValue.usable()) curentProgressValue.Value(value);
}

// A negative amount lowers the value, as 5 and -2 give 3. At the upper end 2147483647 plus 1
// becomes -2147483648.
void UI_AddProgressOnTrigger::OnTriggerSetCurrentProgressValueIncrement(int32_t value) {
    if (!curentProgressValue.usable()) return;
    // Wraps like the 32-bit counter it is instead of overflowing.
    curentProgressValue.Value(static_cast<int32_t>(static_cast<uint32_t>(curentProgressValue.Value()) +
                                                   static_cast<uint32_t>(value)));
}

void UI_AddProgressOnTrigger::OnTriggerSetMinProgressValue(int32_t value) {
    if (minProgressValue.usable()) minProgressValue.Value(value);
}

// Changes the ratio at once: with a current value of 5, raising the maximum from 10 to 20 takes it
// from 0.5 to 0.25, and a bar already at 0.5 waits there.
void UI_AddProgressOnTrigger::OnTriggerSetMaxProgressValue(int32_t value) {
    if (maxProgressValue.usable()) maxProgressValue.Value(value);
}

void UI_AddProgressOnTrigger::TriggerEvents() {
    triggerEvents.invoke();
}

void UI_AddProgressOnTrigger::reflect(TypeBuilder<UI_AddProgressOnTrigger>& type) {
    type.name("Tarvell.UI.UI_AddProgressOnTrigger").menu("_Tarvell/UI/UI_AddProgressOnTrigger");
    type.field("progressImage", &UI_AddProgressOnTrigger::progressImage)
        .hint("HINT: Image whose fill shows the progress!");
    type.field("updateSmooth", &UI_AddProgressOnTrigger::updateSmooth).hint("HINT: Fill per second!");
    type.field("maxProgressValue", &UI_AddProgressOnTrigger::maxProgressValue)
        .hint("HINT: Value of a full bar!");
    type.field("minProgressValue", &UI_AddProgressOnTrigger::minProgressValue)
        .hint("HINT: Lowest progress value!");
    type.field("curentProgressValue", &UI_AddProgressOnTrigger::curentProgressValue)
        .hint("HINT: Current progress value!");
    type.field("selectLookAt", &UI_AddProgressOnTrigger::selectLookAt)
        .enumNames(kLookingTypeNames)
        .hint("HINT: Turn the bar to the main camera!");
    type.field("delayTime", &UI_AddProgressOnTrigger::delayTime)
        .hint("HINT: Delay of the events after the bar is full!");
    type.field("triggerEvents", &UI_AddProgressOnTrigger::triggerEvents)
        .hint("HINT: Events fired when the bar is full!");
    type.field("isEnableTimer", &UI_AddProgressOnTrigger::isEnableTimer)
        .hint("HINT: The bar fills while true!");
    type.field("mainCamera", &UI_AddProgressOnTrigger::mainCamera)
        .hint("HINT: Main camera, taken on activation!")
        .runtimeOnly();
    type.field("currentProgress", &UI_AddProgressOnTrigger::currentProgress)
        .hint("HINT: Fill counted so far!")
        .runtimeOnly();
    type.entry("OnTriggerEnableProgressbar", &UI_AddProgressOnTrigger::OnTriggerEnableProgressbar);
    type.entry("OnTriggerSetCurrentProgressValue",
               &UI_AddProgressOnTrigger::OnTriggerSetCurrentProgressValue);
    type.entry("OnTriggerSetCurrentProgressValueIncrement",
               &UI_AddProgressOnTrigger::OnTriggerSetCurrentProgressValueIncrement);
    type.entry("OnTriggerSetMinProgressValue", &UI_AddProgressOnTrigger::OnTriggerSetMinProgressValue);
    type.entry("OnTriggerSetMaxProgressValue", &UI_AddProgressOnTrigger::OnTriggerSetMaxProgressValue);
    type.action("TriggerEvents", &UI_AddProgressOnTrigger::TriggerEvents);
}

} // namespace seaside::kit
