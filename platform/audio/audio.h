// Audio: the engine's sound service. It records every play and stop (tests, the run report), keeps
// the voices that sound, and mixes them into stereo for an output device.
#pragma once

#include "platform/audio/clip.h"
#include "platform/core/handle.h"
#include "platform/core/recent_entries.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace seaside {

struct Time;
class AssetLibrary;

// One clip sounding: where it is (in frames of the clip, between samples when the rates differ).
struct Voice {
    uint64_t id = 0;
    Ref<const AudioClip> clip;
    std::string object;
    float volume = 1;
    bool loop = false;
    double position = 0;
};

// Adds the voices into `stereo` (interleaved left, right; size / 2 frames at `outputRate`),
// resampling each clip by linear interpolation, and moves them on. A voice that reaches its
// clip's end without looping, or whose clip holds no samples or is gone, is removed.
void mixVoices(std::vector<Voice>& voices, std::span<float> stereo, int outputRate);

enum class SoundAction { Play, Stop };

struct SoundEvent {
    int64_t frame = 0;
    std::string object;
    std::string clip;
    SoundAction action = SoundAction::Play;
    friend bool operator==(const SoundEvent&, const SoundEvent&) = default;
};

struct SoundCount {
    int64_t plays = 0;
    int64_t stops = 0;
    friend bool operator==(const SoundCount&, const SoundCount&) = default;
};

class Audio {
public:
    Audio(const Time& time, AssetLibrary& assets) : time_(&time), assets_(&assets) {}
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Decodes every audio clip asset not decoded yet from its file under the content root. Each
    // clip that fails logs one error line naming the file; returns how many failed.
    size_t loadClips(const std::filesystem::path& root);

    // Starts a voice of the clip for the named object and records the play. A clip that holds no
    // samples (never loaded) still counts as played; its voice ends at the next mix. With
    // `kMaxVoices` sounding, the oldest voice makes room.
    uint64_t play(const AudioClip& clip, std::string_view object, float volume = 1, bool loop = false);
    // Records the stop of a play (object and clip as played) and silences its voice if it still
    // sounds: a stop is a request, recorded also when the voice has ended by itself.
    void stop(uint64_t voice, std::string_view object, std::string_view clip);
    bool isPlaying(uint64_t voice) const;
    // Volume from 0 to 1 of a sounding voice.
    void setVolume(uint64_t voice, float volume);
    const std::vector<Voice>& voices() const { return voices_; }
    static constexpr size_t kMaxVoices = 64;

    // Overwrites `stereo` (interleaved left, right) with the sounding voices at `outputRate`,
    // clipped to -1..1, and moves the voices on. Nothing sounds until something mixes: headless,
    // voices stay until they are stopped.
    void mix(std::span<float> stereo, int outputRate);
    void mix(std::span<int16_t> stereo, int outputRate);

    // The last `kRecentEntries` plays and stops in order, with the number no longer kept.
    const RecentEntries<SoundEvent>& record() const { return record_; }
    // Plays and stops by clip name.
    const std::map<std::string, SoundCount, std::less<>>& counts() const { return counts_; }
    SoundCount count(std::string_view clip) const;

    // Forgets the record and the counts and silences every voice.
    void clear();

private:
    void note(std::string_view object, std::string_view clip, SoundAction action);
    Voice* find(uint64_t voice);

    const Time* time_;
    AssetLibrary* assets_;
    std::vector<Voice> voices_;
    uint64_t nextVoice_ = 1;
    RecentEntries<SoundEvent> record_;
    std::map<std::string, SoundCount, std::less<>> counts_;
    std::vector<float> mixBuffer_;
};

} // namespace seaside
