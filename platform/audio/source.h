// AudioSource: plays its clip while its object is active, the way a sound object works: it starts
// when the object becomes active and falls silent when the object becomes inactive or is destroyed.
#pragma once

#include "platform/audio/clip.h"
#include "platform/core/component.h"

#include <cstdint>
#include <string>

namespace seaside {

class AudioSource final : public Component {
public:
    AudioClip* clip = nullptr;
    // From 0 to 1; read when the sound starts (setVolume also changes a sounding one).
    float volume = 1;
    bool loop = false;
    bool playOnActivate = true;

    AudioSource() = default;
    // A copy starts silent: the sound belongs to the original.
    AudioSource(const AudioSource& other);

    void onActivate() override;
    void onDeactivate() override;

    // Entry points too. Play (re)starts the clip from its beginning; it does nothing without a
    // clip or while the source is not active and enabled. Stop silences a sound started here.
    void Play();
    void Stop();
    // Whether the last sound started here still sounds (it ends by itself unless it loops).
    bool isPlaying() const;
    void setVolume(float value);

    static void reflect(TypeBuilder<AudioSource>& type);

private:
    uint64_t voice_ = 0;
    // The clip of the sound started and not yet stopped; empty when there is none.
    std::string playedClip_;
};

} // namespace seaside
