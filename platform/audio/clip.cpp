/*
 * Reads a WAV file into float samples for the mixer. AudioClip::load fetches the bytes under the
 * content root, decodeWav finds the format and data chunks, checks the format and converts the
 * samples, and setPcm stores them and marks the clip loaded. A failure at any stage comes back as
 * a message that load prefixes with the clip's path or name, and the clip stays unloaded.
 */
#include "platform/audio/clip.h"

#include "platform/content/path.h"

#include "platform/core/engine.h"

#include <fmt/format.h>


namespace seaside {
namespace {

namespace fs = std::filesystem;

// Sound clips are short; a larger file is refused before it is read into memory.
constexpr uintmax_t kMaxWavBytes = 64u << 20;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Reads little-endian bytes without a bounds check; the caller must ensure that at + 1 is inside
// the span.
uint16_t u16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

uint32_t u32(std::span<const uint8_t> b, size_t at) {
    // Each byte is widened to unsigned before shifting, since a promoted int shifted by 24 could
    // reach the sign bit.
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The array of five holds four characters and the terminator, which is not compared.
bool tagIs(std::span<const uint8_t> b, size_t at, const char (&tag)[5]) {
    return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace

std::optional<Pcm> decodeWav(std::span<const uint8_t> bytes, std::string& error) {
    // The length test comes first, so the tag reads stay within the twelve header bytes. The size
    // stored at byte 4 is not used.
    if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return std::nullopt;
    }
    // These are views into the input bytes, so nothing is copied until the samples are converted.
    std::optional<std::span<const uint8_t>> format, data;
    // Chunks follow the header, each padded to an even length; unknown ones are skipped.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(bytes, at + 4);
        const size_t body = at + 8;
        // Comparing with the bytes left avoids an addition that could overflow; the loop condition
        // ensures that body is not past the end.
        if (size > bytes.size() - body) {
            error = fmt::format("chunk \"{}\" at byte {} runs past the end of the file (truncated?)",
                                std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                            bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4),
                                at);
            return std::nullopt;
        }
        const std::span<const uint8_t> chunk = bytes.subspan(body, size);
        // The first chunk of each kind wins; later duplicates are skipped like unknown chunks.
        if (tagIs(bytes, at, "fmt ") && !format)
            format = chunk;
        else if (tagIs(bytes, at, "data") && !data)
            data = chunk;
        // A 5-byte chunk at byte 12 has its body at 20 and the next chunk at 26, after one padding
        // byte.
        at = body + size + (size & 1u);
    }
    if (!format) {
        error = "no \"fmt \" chunk";
        return std::nullopt;
    }
    if (!data) {
        error = "no \"data\" chunk";
        return std::nullopt;
    }
    // The fields read below end at byte 16, so this check covers all of them.
    if (format->size() < 16) {
        error = fmt::format("\"fmt \" chunk of {} bytes is too short (16 expected)", format->size());
        return std::nullopt;
    }
    uint16_t code = u16(*format, 0);
    // The extensible header names the real format in the first two bytes of its sub-format.
    if (code == kFormatExtensible && format->size() >= 26) code = u16(*format, 24);
    const uint16_t channels = u16(*format, 2);
    const uint32_t rate = u32(*format, 4);
    const uint16_t blockAlign = u16(*format, 12);
    const uint16_t bits = u16(*format, 14);
    if (code != kFormatPcm) {
        error = fmt::format("format code {} is not PCM; 8- or 16-bit PCM is read", code);
        return std::nullopt;
    }
    if (bits != 8 && bits != 16) {
        error = fmt::format("{}-bit samples; 8- or 16-bit PCM is read", bits);
        return std::nullopt;
    }
    if (channels != 1 && channels != 2) {
        error = fmt::format("{} channels; mono or stereo is read", channels);
        return std::nullopt;
    }
    if (rate == 0 || rate > 384000) {
        error = fmt::format("sample rate {} Hz is outside 1..384000", rate);
        return std::nullopt;
    }
    // 16-bit stereo needs 2 * 16 / 8 = 4 bytes per frame. With channels and bits already checked,
    // this also rules out a zero divisor in the count below.
    if (blockAlign != channels * bits / 8) {
        error =
            fmt::format("block size {} does not fit {} channel(s) of {} bits", blockAlign, channels, bits);
        return std::nullopt;
    }

    Pcm pcm;
    pcm.channels = channels;
    pcm.sampleRate = static_cast<int>(rate);
    // A partial frame at the end is dropped.
    const size_t count = data->size() / blockAlign * channels;
    // The count covers all channels: 10 bytes of 16-bit stereo hold 2 whole frames, which makes 4
    // samples.
    pcm.samples.resize(count);
    // 16-bit samples are signed, so -32768 becomes -1. 8-bit samples are unsigned around 128, so 0
    // becomes -1, 128 becomes 0 and 255 becomes 127/128.
    for (size_t i = 0; i < count; ++i)
        pcm.samples[i] = bits == 16 ? static_cast<float>(static_cast<int16_t>(u16(*data, i * 2))) / 32768.0f
                                    : static_cast<float>((*data)[i] - 128) / 128.0f;
    return pcm;
}

// A loaded clip returns at once without touching the file. After a failure loaded_ is still false,
// so a later call tries again.
bool AudioClip::load(const std::filesystem::path& root, std::string& error) {
    if (loaded_) return true;
    // Messages lead with the path when there is one, otherwise with the clip's name.
    const std::string shown = path.empty() ? "audio clip " + name() : path;
    const auto fail = [&](const std::string& what) {
        error =
            path.empty() ? shown + ": " + what : fmt::format("{}: audio clip {}: {}", shown, name(), what);
        return false;
    };
    if (path.empty()) return fail("no path given");
    std::string problem;
    const std::optional<std::vector<uint8_t>> bytes = readContentFile(root, path, kMaxWavBytes, "a clip", problem);
    if (!bytes) return fail(problem);
    std::optional<Pcm> pcm = decodeWav(*bytes, problem);
    if (!pcm) return fail(problem);
    setPcm(std::move(*pcm));
    return true;
}

// Marks the clip loaded even when pcm is empty, and a later load then keeps these samples instead
// of reading the file.
void AudioClip::setPcm(Pcm pcm) {
    pcm_ = std::move(pcm);
    loaded_ = true;
}

void AudioClip::reflect(TypeBuilder<AudioClip>& type) {
    type.name("Seaside.Audio.AudioClip");
    // Only the path is registered as a field; the decoded samples come from load or setPcm.
    type.field("path", &AudioClip::path).contentFile().hint("WAV file (8- or 16-bit PCM), relative to the content root")
        .example("\"sounds/pickup.wav\"");
}

} // namespace seaside
