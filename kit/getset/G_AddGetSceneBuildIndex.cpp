/*
 * Writes the active scene's index into a setting, either when the component is activated or when
 * its entry point is called. The selector admits one of these moments, and the other then does
 * nothing.
 */
#include "kit/getset/G_AddGetSceneBuildIndex.h"

#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kTimerEventNames[] = {"Nothing", "OnActivate", "OnTrigger"};
// Stops the build when names and count differ. It compares lengths only, so the order of the names
// must be kept in step with the enum by hand.
static_assert(std::size(kTimerEventNames) == G_AddGetSceneBuildIndex::kTimerEventCount);
} // namespace

void G_AddGetSceneBuildIndex::onActivate() {
    if (selectTriggerEvent == TimerEvent::OnActivate) writeActiveSceneIndex();
}

void G_AddGetSceneBuildIndex::OnTriggerGetCurrentSceneIndex() {
    // With the selector on OnActivate or Nothing, a call here leaves sceneIndex at its earlier
    // value.
    if (selectTriggerEvent == TimerEvent::OnTrigger) writeActiveSceneIndex();
}

// At once, not scheduled: a caller reads the index right after asking for it.
void G_AddGetSceneBuildIndex::writeActiveSceneIndex() { sceneIndex.Value(engine().activeSceneIndex()); }

void G_AddGetSceneBuildIndex::reflect(TypeBuilder<G_AddGetSceneBuildIndex>& type) {
    type.name("Tarvell.GetSet.G_AddGetSceneBuildIndex").menu("_Tarvell/GetSet/G_AddGetSceneBuildIndex");
    type.field("selectTriggerEvent", &G_AddGetSceneBuildIndex::selectTriggerEvent)
        .enumNames(kTimerEventNames)
        .hint("HINT: Select the moment that reads the scene index!");
    type.field("sceneIndex", &G_AddGetSceneBuildIndex::sceneIndex)
        .hint("HINT: Receives the build index of the active scene!");
    type.entry("OnTriggerGetCurrentSceneIndex", &G_AddGetSceneBuildIndex::OnTriggerGetCurrentSceneIndex);
}

} // namespace seaside::kit
