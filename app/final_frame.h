// The picture of a headless run (`--headless --screenshot`): its last frame drawn into an
// invisible window of the run's screen size, which needs no display.
#pragma once

#include "app/session.h"

#include <filesystem>
#include <memory>
#include <string>

namespace seaside {

class FinalFrame {
public:
    // Opened before the run, so that a run that cannot draw plays nothing. Null, with `error`,
    // when nothing can draw here (no OpenGL 3.3, or a build without the window).
    static std::unique_ptr<FinalFrame> open(Engine& engine, ScreenSize screen, std::string& error);
    ~FinalFrame();
    FinalFrame(const FinalFrame&) = delete;
    FinalFrame& operator=(const FinalFrame&) = delete;

    // Draws the engine's world as it is now and writes it as a PNG; false, with `error`, when the
    // file cannot be written.
    bool save(const std::filesystem::path& file, std::string& error);

private:
    struct Canvas;
    explicit FinalFrame(std::unique_ptr<Canvas> canvas);
    std::unique_ptr<Canvas> canvas_;
};

} // namespace seaside
