#include "kit/audio/G_AddAudioCycle.h"

#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kPlayEventTypeNames[] = {"Nothing", "PlayOnTrigger"};
constexpr const char* kStopEventTypeNames[] = {"Nothing", "StopAuto", "StopOnTrigger"};
static_assert(std::size(kPlayEventTypeNames) == G_AddAudioCycle::kPlayEventTypeCount);
static_assert(std::size(kStopEventTypeNames) == G_AddAudioCycle::kStopEventTypeCount);
} // namespace

// Sound is on unless a designer mutes it.
G_AddAudioCycle::G_AddAudioCycle() { isEnableAudioPlayMode.constantValue = true; }

// The sound objects start silent whatever the scene left them in.
void G_AddAudioCycle::onCreate() { silenceAll(); }

// The cycle's only automatic stop: once per activation, whatever is played in between.
void G_AddAudioCycle::onActivate() {
    if (selectStopEvent == StopEventType::StopAuto) schedule("TriggerStopAudio", audioLifeTime);
}

void G_AddAudioCycle::OnTriggerPlayAudio() {
    if (selectPlayEvent == PlayEventType::PlayOnTrigger) schedule("TriggerPlayAudio", playDelayTime);
}

void G_AddAudioCycle::OnTriggerStopAudio() {
    if (selectStopEvent == StopEventType::StopOnTrigger) schedule("TriggerStopAudio", audioLifeTime);
}

void G_AddAudioCycle::OnTriggerEnableAudioPlayMode() { isEnableAudioPlayMode.Value(true); }
void G_AddAudioCycle::OnTriggerDisableAudioPlayMode() { isEnableAudioPlayMode.Value(false); }

void G_AddAudioCycle::silenceAll() {
    for (const Ref<SceneObject>& entry : targetList)
        if (entry && entry->activeInHierarchy()) entry->setActive(false);
}

// An entry still sounding holds the cursor until it is silenced. A missing entry is passed over
// by its turn, so one empty slot cannot stall the whole list. A cursor outside the list (edited,
// or the list shrank) starts again at the first entry.
void G_AddAudioCycle::TriggerPlayAudio() {
    if (!isEnableAudioPlayMode.Value()) return;
    const auto size = static_cast<int32_t>(targetList.size());
    if (size == 0) return;
    if (counter < 0 || counter >= size) counter = 0;
    SceneObject* entry = targetList[static_cast<size_t>(counter)].get();
    if (entry && entry->activeInHierarchy()) return;
    if (entry) entry->setActive(true);
    if (++counter >= size) counter = 0;
}

void G_AddAudioCycle::TriggerStopAudio() {
    if (isEnableAudioPlayMode.Value()) silenceAll();
}

void G_AddAudioCycle::reflect(TypeBuilder<G_AddAudioCycle>& type) {
    type.name("Tarvell.Audio.G_AddAudioCycle").menu("_Tarvell/Audio/G_AddAudioCycle");
    type.field("isEnableAudioPlayMode", &G_AddAudioCycle::isEnableAudioPlayMode)
        .hint("HINT: Sounds are neither played nor stopped while false!");
    type.field("selectPlayEvent", &G_AddAudioCycle::selectPlayEvent)
        .enumNames(kPlayEventTypeNames)
        .hint("HINT: PlayOnTrigger lets the entry point play the next sound!");
    type.field("targetList", &G_AddAudioCycle::targetList).hint("HINT: Sound objects, played in turn!");
    type.field("playDelayTime", &G_AddAudioCycle::playDelayTime)
        .range(0, 60)
        .hint("HINT: Delay before a sound plays!");
    type.field("selectStopEvent", &G_AddAudioCycle::selectStopEvent)
        .enumNames(kStopEventTypeNames)
        .hint("HINT: Select how the sounds are stopped!");
    type.field("audioLifeTime", &G_AddAudioCycle::audioLifeTime)
        .range(0, 60)
        .hint("HINT: Delay before the sounds stop!");
    type.field("counter", &G_AddAudioCycle::counter)
        .hint("HINT: Index of the next sound to play, runtime only!")
        .runtimeOnly();
    type.entry("OnTriggerPlayAudio", &G_AddAudioCycle::OnTriggerPlayAudio);
    type.entry("OnTriggerStopAudio", &G_AddAudioCycle::OnTriggerStopAudio);
    type.entry("OnTriggerEnableAudioPlayMode", &G_AddAudioCycle::OnTriggerEnableAudioPlayMode);
    type.entry("OnTriggerDisableAudioPlayMode", &G_AddAudioCycle::OnTriggerDisableAudioPlayMode);
    type.action("TriggerPlayAudio", &G_AddAudioCycle::TriggerPlayAudio);
    type.action("TriggerStopAudio", &G_AddAudioCycle::TriggerStopAudio);
}

} // namespace seaside::kit
