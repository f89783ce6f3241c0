/*
 * Turns elapsed time into an image's fill. The start entry point clears the clock and sets the
 * enable flag; each frame then adds its time, writes the elapsed share to the image and checks for
 * a full bar. A full bar clears the flag and schedules the response list after a delay, leaving
 * the component idle until it is started again.
 */
#include "kit/ui/UI_AddProgressbarTimer.h"

#include "kit/ui/progress_bar.h"
#include "platform/core/engine.h"

#include <algorithm>

namespace seaside::kit {
namespace {
constexpr const char* kLookingTypeNames[] = {"Nothing", "LookAtCamera"};
} // namespace

// Looked up once per activation; the frame method reuses this handle.
void UI_AddProgressbarTimer::onActivate() {
    mainCamera = Camera::main(engine());
}

void UI_AddProgressbarTimer::onFrame() {
    Image* image = progressImage.get();
    if (!isEnableTimer || !image) return;
    // A reference set to a variable that was never given leaves the bar standing.
    if (!progressTime.usable() || !delayTime.usable()) return;
    // Time is added only after the checks above, so frames without an image or with an unusable
    // reference do not count towards the total.
    ActiveTime += engine().time().deltaTime;
    // A zero time gives an infinite fraction, which the clamp turns into a full bar.
    const float fraction = std::clamp(ActiveTime / progressTime.Value(), 0.0f, 1.0f);
    // The fill is computed from the total time, not added up in steps: 1 s of 4 s gives 0.25, and
    // 5 s is held at 1.
    image->setFillAmount(fraction);
    if (selectLookAt == LookingType::LookAtCamera) turnToCamera(*this, mainCamera.get());
    // The clamp's upper bound is exactly 1, which is what lets an equality test detect the end.
    if (image->fillAmount() == 1.0f) {
        // Cleared so that the following frames do not schedule the events again.
        isEnableTimer = false;
        scheduleTriggerEventsOnce(*this, delayTime.Value());
    }
}

void UI_AddProgressbarTimer::OnTriggerEnableProgressbarTimer() {
    // Without the reset a second run would begin with the old total and be full on its first
    // frame. A call during a run starts it over, and the image shows this from the next working
    // frame.
    ActiveTime = 0;
    isEnableTimer = true;
}

void UI_AddProgressbarTimer::TriggerEvents() {
    triggerEvents.invoke();
}

void UI_AddProgressbarTimer::reflect(TypeBuilder<UI_AddProgressbarTimer>& type) {
    type.name("Tarvell.UI.UI_AddProgressbarTimer").menu("_Tarvell/UI/UI_AddProgressbarTimer");
    type.field("progressImage", &UI_AddProgressbarTimer::progressImage)
        .hint("HINT: Image whose fill shows the time!");
    type.field("progressTime", &UI_AddProgressbarTimer::progressTime).hint("HINT: Seconds to fill the bar!");
    type.field("selectLookAt", &UI_AddProgressbarTimer::selectLookAt)
        .enumNames(kLookingTypeNames)
        .hint("HINT: Turn the bar to the main camera!");
    type.field("delayTime", &UI_AddProgressbarTimer::delayTime)
        .hint("HINT: Delay of the events after the bar is full!");
    type.field("triggerEvents", &UI_AddProgressbarTimer::triggerEvents)
        .hint("HINT: Events fired when the bar is full!");
    type.field("ActiveTime", &UI_AddProgressbarTimer::ActiveTime)
        .hint("HINT: Seconds the bar has been filling!")
        .runtimeOnly();
    type.field("isEnableTimer", &UI_AddProgressbarTimer::isEnableTimer)
        .hint("HINT: The bar fills while true!");
    type.field("mainCamera", &UI_AddProgressbarTimer::mainCamera)
        .hint("HINT: Main camera, taken on activation!")
        .runtimeOnly();
    type.entry("OnTriggerEnableProgressbarTimer", &UI_AddProgressbarTimer::OnTriggerEnableProgressbarTimer);
    type.action("TriggerEvents", &UI_AddProgressbarTimer::TriggerEvents);
}

} // namespace seaside::kit
