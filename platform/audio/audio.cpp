/*
 * Keeps the list of sounding voices, mixes them into stereo output and logs plays and stops. play
 * appends a voice and returns its id, which later calls use to find it; each mix advances the
 * voices and drops those that have ended. The log and the counts are kept apart from the voices,
 * so a stop is recorded even when its voice is already gone.
 */
#include "platform/audio/audio.h"

#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

#include <algorithm>
#include <cmath>

namespace seaside {
namespace {

// NaN needs its own test because clamp's comparisons are false for it and would let it through
// into the mix.
float unitVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// Adds one voice into `frames` stereo frames; false once it has ended.
bool mixVoice(Voice& voice, std::span<float> stereo, size_t frames, int outputRate) {
    const AudioClip* clip = voice.clip.get();
    if (!clip) return false;
    const Pcm& pcm = clip->pcm();
    const size_t length = pcm.frames();
    if (length == 0 || pcm.sampleRate <= 0) return false;
    const size_t channels = static_cast<size_t>(pcm.channels);
    const double end = static_cast<double>(length);
    // Clip frames to advance per output frame: a 22050 Hz clip at 44100 Hz output moves by 0.5.
    const double step = static_cast<double>(pcm.sampleRate) / outputRate;
    for (size_t frame = 0; frame < frames; ++frame) {
        if (voice.position >= end) {
            if (!voice.loop) return false;
            // The overshoot is kept so the loop stays in time: with 100 frames, position 100.5
            // continues at 0.5. The remainder also covers a step longer than the whole clip.
            voice.position = std::fmod(voice.position, end);
        }
        const size_t first = static_cast<size_t>(voice.position);
        // Position 10.25 blends three quarters of frame 10 with one quarter of frame 11.
        const float between = static_cast<float>(voice.position - static_cast<double>(first));
        // After the last frame comes the first again when looping, else silence.
        const bool last = first + 1 == length;
        const size_t second = last ? 0 : first + 1;
        for (size_t side = 0; side < 2; ++side) {
            // A mono clip feeds its one channel to both sides.
            const size_t channel = channels == 2 ? side : 0;
            const float a = pcm.samples[first * channels + channel];
            const float b = last && !voice.loop ? 0.0f : pcm.samples[second * channels + channel];
            stereo[frame * 2 + side] += voice.volume * (a + (b - a) * between);
        }
        voice.position += step;
    }
    // A one-shot voice that ends exactly with this block is dropped now, not at the next mix.
    return voice.loop || voice.position < end;
}

} // namespace

void mixVoices(std::vector<Voice>& voices, std::span<float> stereo, int outputRate) {
    // Without a positive rate no step can be computed, so the voices stay where they are.
    if (outputRate <= 0) return;
    const size_t frames = stereo.size() / 2;
    // The predicate does the mixing, and its result decides removal. The remaining voices keep
    // their order, which play relies on to find the oldest.
    std::erase_if(voices, [&](Voice& voice) { return !mixVoice(voice, stereo, frames, outputRate); });
}

size_t Audio::loadClips(const std::filesystem::path& root) {
    size_t failed = 0;
    for (const auto& [name, asset] : assets_->all()) {
        auto* clip = dynamic_cast<AudioClip*>(asset.get());
        if (!clip || clip->loaded()) continue;
        std::string error;
        if (!clip->load(root, error)) {
            Log::error(error);
            ++failed;
        }
    }
    return failed;
}

uint64_t Audio::play(const AudioClip& clip, std::string_view object, float volume, bool loop) {
    // New voices go to the back, so the front one is the oldest. Its id then matches nothing:
    // isPlaying returns false and setVolume has no effect.
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    const uint64_t id = nextVoice_++;
    voices_.push_back({.id = id,
                       .clip = Ref<const AudioClip>(&clip),
                       .object = std::string(object),
                       .volume = unitVolume(volume),
                       .loop = loop});
    note(object, clip.name(), SoundAction::Play);
    return id;
}

void Audio::stop(uint64_t voice, std::string_view object, std::string_view clip) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
    note(object, clip, SoundAction::Stop);
}

// The pointer is into voices_, so it must not be kept across a play, stop, mix or clear.
Voice* Audio::find(uint64_t voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

bool Audio::isPlaying(uint64_t voice) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

void Audio::setVolume(uint64_t voice, float volume) {
    if (Voice* v = find(voice)) v->volume = unitVolume(volume);
}

void Audio::mix(std::span<float> stereo, int outputRate) {
    // Voices are added onto the buffer, so it must start at zero.
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    mixVoices(voices_, stereo, outputRate);
    for (float& sample : stereo)
        sample = std::clamp(sample, -1.0f, 1.0f);
}

void Audio::mix(std::span<int16_t> stereo, int outputRate) {
    // Summing in float lets loud voices exceed the 16-bit range before the clamp; full scale then
    // maps to 32767 or -32767. The buffer is a member so its capacity is reused between calls.
    mixBuffer_.assign(stereo.size(), 0.0f);
    mixVoices(voices_, mixBuffer_, outputRate);
    for (size_t i = 0; i < stereo.size(); ++i)
        stereo[i] = static_cast<int16_t>(std::lrint(std::clamp(mixBuffer_[i], -1.0f, 1.0f) * 32767.0f));
}

void Audio::note(std::string_view object, std::string_view clip, SoundAction action) {
    // The map's transparent comparison allows a lookup by view; a key string is built only for a
    // clip's first event.
    auto it = counts_.find(clip);
    if (it == counts_.end()) it = counts_.emplace(std::string(clip), SoundCount{}).first;
    ++(action == SoundAction::Play ? it->second.plays : it->second.stops);
    record_.push({time_->frameCount, std::string(object), std::string(clip), action});
}

SoundCount Audio::count(std::string_view clip) const {
    auto it = counts_.find(clip);
    return it == counts_.end() ? SoundCount{} : it->second;
}

// nextVoice_ carries on, so an id handed out before the clear cannot match a later voice.
void Audio::clear() {
    voices_.clear();
    record_.clear();
    counts_.clear();
}

} // namespace seaside
