/*
 * Looks up the state machine once, on creation, and fires the named trigger on it at each request.
 */
#include "kit/animations/UI_AddAnimationTrigger.h"

#include "platform/core/engine.h"

namespace seaside::kit {

// A target assigned after creation is not searched, so the entry point keeps using the state
// machine found here.
void UI_AddAnimationTrigger::onCreate() {
    animator = target ? target->getComponent<Animator>() : nullptr;
}

void UI_AddAnimationTrigger::OnTriggerTargetAnimation() {
    // The name is read at each request, so a changed value counts from the next one; without a
    // state machine the request does nothing.
    if (Animator* machine = animator.get()) machine->SetTrigger(triggerName.Value());
}

void UI_AddAnimationTrigger::reflect(TypeBuilder<UI_AddAnimationTrigger>& type) {
    type.name("Tarvell.Animations.UI_AddAnimationTrigger").menu("_Tarvell/Animations/UI_AddAnimationTrigger");
    type.field("target", &UI_AddAnimationTrigger::target)
        .hint("HINT: Object carrying the animation state machine!");
    type.field("triggerName", &UI_AddAnimationTrigger::triggerName)
        .hint("HINT: Name of the trigger parameter!");
    type.field("animator", &UI_AddAnimationTrigger::animator)
        .hint("HINT: State machine found on creation!")
        .runtimeOnly();
    type.entry("OnTriggerTargetAnimation", &UI_AddAnimationTrigger::OnTriggerTargetAnimation);
}

} // namespace seaside::kit
