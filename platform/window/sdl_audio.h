// SdlAudioOutput: plays what the engine's audio service mixes on the default SDL audio device.
// It is fed once per frame from the main thread through SDL's queue, so nothing else touches the engine.
#pragma once

#include <cstdint>
#include <vector>

namespace seaside {

class Audio;

class SdlAudioOutput {
public:
    // Opens the default device; without one (no sound hardware, the "dummy" driver) one
    // information line says so and the output stays silent.
    explicit SdlAudioOutput(Audio& audio);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool isOpen() const { return device_ != 0; }
    // Frames per second the device plays; 0 when none is open.
    int rate() const { return rate_; }
    // Once per frame: mixes enough to keep about kQueueSeconds of sound waiting at the device.
    void feed();

    // Long enough to ride over a slow frame, short enough that a sound starts with its event.
    static constexpr double kQueueSeconds = 0.06;

private:
    void close();

    Audio& audio_;
    uint32_t device_ = 0;
    int rate_ = 0;
    bool subsystemStarted_ = false;
    std::vector<int16_t> buffer_;
};

} // namespace seaside
