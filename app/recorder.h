// Session recordings (`seaside play --record`): the input a run was played with, written as an
// input replay with world-hash checkpoints, so that the run plays again headless, frame for frame.
#pragma once

#include "app/replay.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace seaside {

class Engine;

class SessionRecorder {
public:
    // A checkpoint after every this many frames, and one after the last frame.
    static constexpr int64_t kHashInterval = 60;

    // Creates the file and writes the header: this runtime's version, the seed and the engine's
    // screen size now. Null, with `error` naming the file, when it cannot be written.
    static std::unique_ptr<SessionRecorder> open(const std::filesystem::path& file, Engine& engine,
                                                 uint64_t seed, const std::string& build, std::string& error);

    // An input event (down, move, up, click or axis) handed to the engine before the coming
    // frame; it is written for that frame.
    void record(const ReplayEvent& event);
    // After each frame: the periodic checkpoint, and one line on standard error the first time
    // the screen size leaves the recorded one.
    void afterFrame();
    // Writes the checkpoint of the last frame (unless written already) and closes the file. False,
    // with `error`, when the file could not be written completely.
    bool finish(std::string& error);

private:
    SessionRecorder(const std::filesystem::path& file, Engine& engine);
    void writeHash();

    std::filesystem::path file_;
    Engine& engine_;
    std::ofstream out_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool resizeReported_ = false;
    int64_t lastHashFrame_ = 0;
};

} // namespace seaside
