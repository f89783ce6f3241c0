/*
 * Ties one sound on the engine's audio service to the component's active state, with Play and Stop
 * also offered as entry points. A non-empty playedClip_ marks a sound started and not yet stopped,
 * so stopping, querying and volume changes look at it before they use voice_. A sound that ended
 * by itself still counts as started until Stop clears the mark.
 */
#include "platform/audio/source.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace seaside {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), volume(other.volume), loop(other.loop),
      playOnActivate(other.playOnActivate) {}

void AudioSource::onActivate() {
    if (playOnActivate) Play();
}

void AudioSource::onDeactivate() {
    Stop();
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    // A restart stops the sound before (recorded as its stop), then plays anew.
    Stop();
    voice_ = engine().audio().play(*clip, object().name(), volume, loop);
    // The name is copied, so Stop reports the clip that was started even if the clip field has
    // been changed since.
    playedClip_ = clip->name();
}

void AudioSource::Stop() {
    if (playedClip_.empty()) return;
    engine().audio().stop(voice_, object().name(), playedClip_);
    playedClip_.clear();
}

bool AudioSource::isPlaying() const {
    return !playedClip_.empty() && engine().audio().isPlaying(voice_);
}

void AudioSource::setVolume(float value) {
    volume = value;
    if (!playedClip_.empty()) engine().audio().setVolume(voice_, value);
}

void AudioSource::reflect(TypeBuilder<AudioSource>& type) {
    type.name("Seaside.Audio.AudioSource");
    type.field("clip", &AudioSource::clip).hint("Audio clip asset played");
    type.field("volume", &AudioSource::volume).range(0, 1).hint("Volume from 0 to 1");
    type.field("loop", &AudioSource::loop).hint("Start again at the end instead of ending");
    type.field("playOnActivate", &AudioSource::playOnActivate).hint("Play when the object becomes active");
    type.entry("Play", &AudioSource::Play);
    type.entry("Stop", &AudioSource::Stop);
}

} // namespace seaside
