/*
 * Pushes mixed sound to the default SDL device through its queue. The constructor opens and starts
 * the device, and each feed mixes only what the queue lacks. With no device open, feed returns at
 * once, so callers need no check.
 */
#include "platform/window/sdl_audio.h"

#include "platform/audio/audio.h"
#include "platform/core/log.h"

#include <SDL.h>

#include <string>
#include <string_view>

namespace seaside {
namespace {

constexpr int kChannels = 2;
constexpr size_t kFrameBytes = kChannels * sizeof(int16_t);

} // namespace

SdlAudioOutput::SdlAudioOutput(Audio& audio) : audio_(audio) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("No audio device, sound is off: ") + SDL_GetError());
        return;
    }
    subsystemStarted_ = true;
    // The dummy driver accepts a device and plays it nowhere.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::string_view(driver) == "dummy") {
        Log::info("No audio device, sound is off: the audio driver is \"dummy\"");
        close();
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = 512;
    SDL_AudioSpec obtained{};
    // The mixer resamples to whatever rate the device plays; format and channels stay ours.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        Log::info(std::string("No audio device, sound is off: ") + SDL_GetError());
        close();
        return;
    }
    rate_ = obtained.freq;
    // SDL opens devices paused; without this call the queue would not drain.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    close();
}

// The device is closed before its subsystem. The reset fields make a repeated call, as from the
// destructor, do nothing.
void SdlAudioOutput::close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    rate_ = 0;
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
}

void SdlAudioOutput::feed() {
    if (device_ == 0) return;
    // Counted in frames of two 16-bit samples, 4 bytes each. At 44100 Hz the target is 2646
    // frames, so with 1000 queued, 1646 are mixed into a buffer of 3292 samples.
    const size_t queued = SDL_GetQueuedAudioSize(device_) / kFrameBytes;
    const size_t wanted = static_cast<size_t>(rate_ * kQueueSeconds);
    if (queued >= wanted) return;
    buffer_.resize((wanted - queued) * kChannels);
    audio_.mix(buffer_, rate_);
    if (SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(int16_t))) != 0) {
        Log::info(std::string("The audio device stopped, sound is off: ") + SDL_GetError());
        close();
    }
}

} // namespace seaside
