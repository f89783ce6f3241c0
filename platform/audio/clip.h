// AudioClip: a sound asset, a WAV file under the content root decoded once into PCM samples that
// the audio service mixes. decodeWav reads 8- or 16-bit PCM, mono or stereo, at any rate.
#pragma once

#include "platform/core/asset.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace seaside {

// Decoded sound: interleaved samples from -1 to 1, one per channel per frame.
struct Pcm {
    int channels = 1;
    int sampleRate = 0;
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    float seconds() const {
        return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0;
    }
};

// A WAV file's bytes as PCM; nullopt with `error` saying what is wrong with them.
std::optional<Pcm> decodeWav(std::span<const uint8_t> bytes, std::string& error);

class AudioClip : public DataAsset {
public:
    // The WAV file, relative to the content root.
    std::string path;

    // Reads and decodes `path` under `root` unless the clip holds samples already. False, with
    // `error` naming the file and the fault, when the path leaves the root, names no file, or the
    // file is no WAV this reads; the clip then stays empty.
    bool load(const std::filesystem::path& root, std::string& error);
    bool loaded() const { return loaded_; }
    // Samples made in code (a synthesised sound) or decoded by load().
    void setPcm(Pcm pcm);
    const Pcm& pcm() const { return pcm_; }

    static void reflect(TypeBuilder<AudioClip>& type);

private:
    Pcm pcm_;
    bool loaded_ = false;
};

} // namespace seaside
