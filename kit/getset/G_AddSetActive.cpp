/*
 * Switches listed scene objects on in two steps: the entry point schedules a named action, and
 * that action picks its targets by the selected mode once the delay has passed. Mode, list and
 * index are therefore read when the action runs, not when the entry point is called. The
 * one-by-one mode keeps its place in activateIndex between runs. The reset entry switches targets
 * off at once and touches neither that cursor nor a pending action.
 */
#include "kit/getset/G_AddSetActive.h"

#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
constexpr const char* kActivateTypeNames[] = {"Nothing", "ActivateAll", "ActivateOneByOne",
                                              "ActivateByIndex"};

// Null entries are skipped, so a gap in the list does not stop the targets after it from being
// handled.
void activateIfInactive(SceneObject* target) {
    if (target && !target->activeInHierarchy()) target->setActive(true);
}
} // namespace

void G_AddSetActive::OnTriggerActivateTargets() {
    // The action is scheduled by name, so this string has to stay the same as the one registered
    // in reflect.
    if (!targetObjectList.empty()) scheduleUnlessPending(*this, "TriggerActivateAllTargets", delayTime);
}

void G_AddSetActive::OnTriggerResetTargets() {
    for (const Ref<SceneObject>& target : targetObjectList)
        if (target && target->activeInHierarchy()) target->setActive(false);
}

// An index outside the list counts as a missing entry.
void G_AddSetActive::activateEntry(int64_t index) const {
    if (index >= 0 && index < static_cast<int64_t>(targetObjectList.size()))
        activateIfInactive(targetObjectList[static_cast<size_t>(index)].get());
}

void G_AddSetActive::TriggerActivateAllTargets() {
    switch (selectActivateType) {
    case ActivateType::ActivateAll:
        for (const Ref<SceneObject>& target : targetObjectList)
            activateIfInactive(target.get());
        break;
    case ActivateType::ActivateOneByOne:
        // With three targets the turns go 0, 1, 2 and back to 0; a null entry still uses up its
        // turn.
        activateEntry(activateIndex);
        // The list may have shrunk since the last turn; the cursor wraps either way.
        if (++activateIndex >= static_cast<int32_t>(targetObjectList.size())) activateIndex = 0;
        break;
    case ActivateType::ActivateByIndex:
        activateEntry(targetIndex.Value());
        break;
    default:
        // Nothing, or a value outside the enum, leaves before the events are fired. The other
        // modes fire them even if no target changed.
        return;
    }
    targetEvents.invoke();
}

void G_AddSetActive::reflect(TypeBuilder<G_AddSetActive>& type) {
    type.name("Tarvell.GetSet.G_AddSetActive").menu("_Tarvell/GetSet/G_AddSetActive");
    type.field("selectActivateType", &G_AddSetActive::selectActivateType)
        .enumNames(kActivateTypeNames)
        .hint("HINT: Select which targets are activated!");
    type.field("targetIndex", &G_AddSetActive::targetIndex).hint("HINT: Index of the target to activate!");
    type.field("delayTime", &G_AddSetActive::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the targets are activated!");
    type.field("targetObjectList", &G_AddSetActive::targetObjectList).hint("HINT: Objects to activate!");
    type.field("targetEvents", &G_AddSetActive::targetEvents)
        .hint("HINT: Events fired after the activation!");
    type.field("activateIndex", &G_AddSetActive::activateIndex)
        .hint("HINT: Next target in turn, runtime only!")
        .runtimeOnly();
    type.entry("OnTriggerActivateTargets", &G_AddSetActive::OnTriggerActivateTargets);
    type.entry("OnTriggerResetTargets", &G_AddSetActive::OnTriggerResetTargets);
    type.action("TriggerActivateAllTargets", &G_AddSetActive::TriggerActivateAllTargets);
}

} // namespace seaside::kit
