/*
 * Activation, deactivation and the play entry point meet in playAt, which lets only the selected
 * moment through and schedules the private play and stop actions by name. Those actions read the
 * mute boolean when they run, not when they are requested, so muting during a delay still drops
 * the pending call. Whether the sound is on is kept nowhere but in the target's own active state.
 */
#include "kit/audio/G_AddAudioTarget.h"

#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kPlayEventTypeNames[] = {"Nothing", "PlayOnActivate", "PlayOnDeactivate", "PlayOnTrigger"};
constexpr const char* kStopEventTypeNames[] = {"Nothing", "StopAuto", "StopOnTrigger"};
static_assert(std::size(kPlayEventTypeNames) == G_AddAudioTarget::kPlayEventTypeCount);
static_assert(std::size(kStopEventTypeNames) == G_AddAudioTarget::kStopEventTypeCount);
} // namespace

// Sound is on unless a designer mutes it.
G_AddAudioTarget::G_AddAudioTarget() { isEnableAudioPlayMode.constantValue = true; }

// The sound object starts silent whatever the scene left it in.
void G_AddAudioTarget::onCreate() {
    // Does not ask the mute boolean, unlike TriggerStopAudio, so a muted component still silences
    // its target on creation.
    if (target && target->activeInHierarchy()) target->setActive(false);
}

void G_AddAudioTarget::onActivate() { playAt(PlayEventType::PlayOnActivate); }
void G_AddAudioTarget::onDeactivate() { playAt(PlayEventType::PlayOnDeactivate); }
void G_AddAudioTarget::OnTriggerPlayAudio() { playAt(PlayEventType::PlayOnTrigger); }

// Every request schedules its own calls, so plays and stops may overlap. The automatic stop counts
// from the request, not from the start of the sound.
void G_AddAudioTarget::playAt(PlayEventType moment) {
    if (selectPlayEvent != moment) return;
    schedule("TriggerPlayAudio", playDelayTime);
    // Both delays run from the same moment: with a play delay of 1 and a lifetime of 3, a silent
    // target sounds for about 2 seconds.
    if (selectStopEvent == StopEventType::StopAuto) schedule("TriggerStopAudio", audioLifeTime);
}

// Here audioLifeTime is the wait between the stop request and the silence, whenever the sound
// began.
void G_AddAudioTarget::OnTriggerStopAudio() {
    if (selectStopEvent == StopEventType::StopOnTrigger) schedule("TriggerStopAudio", audioLifeTime);
}

void G_AddAudioTarget::OnTriggerEnableAudioPlayMode() { isEnableAudioPlayMode.Value(true); }
// Changes the boolean only: a sound already active goes on, and stops that fall due while muted
// are dropped too.
void G_AddAudioTarget::OnTriggerDisableAudioPlayMode() { isEnableAudioPlayMode.Value(false); }

void G_AddAudioTarget::TriggerPlayAudio() {
    // A play dropped here is not made up for when the boolean turns true again; it takes a new
    // request.
    if (!isEnableAudioPlayMode.Value()) return;
    // A target that is already active is left alone, so overlapping requests do not restart its
    // sound.
    if (target && !target->activeInHierarchy()) target->setActive(true);
}

void G_AddAudioTarget::TriggerStopAudio() {
    if (!isEnableAudioPlayMode.Value()) return;
    if (target && target->activeInHierarchy()) target->setActive(false);
}

void G_AddAudioTarget::reflect(TypeBuilder<G_AddAudioTarget>& type) {
    type.name("Tarvell.Audio.G_AddAudioTarget").menu("_Tarvell/Audio/G_AddAudioTarget");
    type.field("isEnableAudioPlayMode", &G_AddAudioTarget::isEnableAudioPlayMode)
        .hint("HINT: Sounds are neither played nor stopped while false!");
    type.field("selectPlayEvent", &G_AddAudioTarget::selectPlayEvent)
        .enumNames(kPlayEventTypeNames)
        .hint("HINT: Select the moment that plays the sound!");
    type.field("target", &G_AddAudioTarget::target).hint("HINT: Sound object, played by activating it!");
    type.field("playDelayTime", &G_AddAudioTarget::playDelayTime)
        .range(0, 60)
        .hint("HINT: Delay before the sound plays!");
    type.field("selectStopEvent", &G_AddAudioTarget::selectStopEvent)
        .enumNames(kStopEventTypeNames)
        .hint("HINT: Select how the sound is stopped!");
    type.field("audioLifeTime", &G_AddAudioTarget::audioLifeTime)
        .range(0, 60)
        .hint("HINT: Delay before the sound stops!");
    type.entry("OnTriggerPlayAudio", &G_AddAudioTarget::OnTriggerPlayAudio);
    type.entry("OnTriggerStopAudio", &G_AddAudioTarget::OnTriggerStopAudio);
    type.entry("OnTriggerEnableAudioPlayMode", &G_AddAudioTarget::OnTriggerEnableAudioPlayMode);
    type.entry("OnTriggerDisableAudioPlayMode", &G_AddAudioTarget::OnTriggerDisableAudioPlayMode);
    // These names must match the strings given to schedule() in playAt and OnTriggerStopAudio;
    // rename both sides together.
    type.action("TriggerPlayAudio", &G_AddAudioTarget::TriggerPlayAudio);
    type.action("TriggerStopAudio", &G_AddAudioTarget::TriggerStopAudio);
}

} // namespace seaside::kit
