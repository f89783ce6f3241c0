/*
 * Three lifecycle callbacks and one entry point lead into pickAt, which goes on only for the
 * moment chosen in the settings. It takes an index at random or from a counter, and writeEntry
 * turns that index into a world position. The linear mode carries the counter from pick to pick,
 * while the random mode leaves it alone.
 */
#include "kit/getset/G_AddGetPositionFromList.h"

#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
constexpr const char* kCreateEventTypeNames[] = {"Nothing", "OnActivate", "OnCreate", "OnFirstFrame",
                                                 "OnTrigger"};
constexpr const char* kPositionIndexNames[] = {"Nothing", "LinearPosition", "RandomPosition"};
} // namespace

// Each of these four passes its own moment, so a component picks at the one selected and ignores
// the rest.
void G_AddGetPositionFromList::onCreate() { pickAt(CreateEventType::OnCreate); }
void G_AddGetPositionFromList::onActivate() { pickAt(CreateEventType::OnActivate); }
void G_AddGetPositionFromList::onFirstFrame() { pickAt(CreateEventType::OnFirstFrame); }
void G_AddGetPositionFromList::OnTriggerGetNewPosition() { pickAt(CreateEventType::OnTrigger); }

// An index outside the list or a missing entry writes nothing.
void G_AddGetPositionFromList::writeEntry(int64_t index) {
    // The index is signed, so a negative one is caught before the cast to size_t, where -1 would
    // become a huge index.
    if (index < 0 || index >= static_cast<int64_t>(targetPositionList.size())) return;
    const Ref<SceneObject>& entry = targetPositionList[static_cast<size_t>(index)];
    if (entry && newPosition.usable()) newPosition.Value(entry->transform().position());
}

void G_AddGetPositionFromList::pickAt(CreateEventType moment) {
    // An empty list stops here, so the random range below spans at least one entry.
    if (selectEventType != moment || targetPositionList.empty()) return;
    if (selectPositionType == PositionIndex::RandomPosition) {
        // Each draw stands alone, so an entry can come up twice in a row.
        writeEntry(engine().random().range(0, static_cast<int32_t>(targetPositionList.size())));
    } else if (selectPositionType == PositionIndex::LinearPosition && newPosition.usable()) {
        // The counter does not wrap: past the last entry, picks write nothing.
        if (indexCounter >= static_cast<int32_t>(targetPositionList.size())) return;
        // The result setting was found usable above, so an unusable one does not use up a turn.
        writeEntry(indexCounter);
        // Moves on even when the entry was missing: for a list of A, missing, C, three picks write
        // A, nothing, then C.
        ++indexCounter;
    }
}

void G_AddGetPositionFromList::reflect(TypeBuilder<G_AddGetPositionFromList>& type) {
    type.name("Tarvell.GetSet.G_AddGetPositionFromList").menu("_Tarvell/GetSet/G_AddGetPositionFromList");
    type.field("selectEventType", &G_AddGetPositionFromList::selectEventType)
        .enumNames(kCreateEventTypeNames)
        .hint("HINT: Select when a point is picked!");
    type.field("selectPositionType", &G_AddGetPositionFromList::selectPositionType)
        .enumNames(kPositionIndexNames)
        .hint("HINT: Select how the point is picked!");
    type.field("newPosition", &G_AddGetPositionFromList::newPosition).hint("HINT: Receives the picked point!");
    type.field("targetPositionList", &G_AddGetPositionFromList::targetPositionList)
        .hint("HINT: Candidate points!");
    // Shown as running state. No callback here sets it back to 0, so with OnActivate a component
    // activated again continues at the next entry.
    type.field("indexCounter", &G_AddGetPositionFromList::indexCounter)
        .hint("HINT: Next index of the linear pick!")
        .runtimeOnly();
    type.entry("OnTriggerGetNewPosition", &G_AddGetPositionFromList::OnTriggerGetNewPosition);
}

} // namespace seaside::kit
