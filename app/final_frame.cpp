/*
 * Keeps an offscreen window through a headless run and saves one picture from it. Without
 * SEASIDE_WINDOW the same interface is built from stubs that fail with a message. A FinalFrame
 * comes only from open, so save can rely on having a window.
 */
#include "app/final_frame.h"

#ifdef SEASIDE_WINDOW
#include "platform/window/window.h"
#endif

namespace seaside {

#ifdef SEASIDE_WINDOW

struct FinalFrame::Canvas {
    std::unique_ptr<Window> window;
};

std::unique_ptr<FinalFrame> FinalFrame::open(Engine& engine, ScreenSize screen, std::string& error) {
    std::unique_ptr<Window> window = Window::open(
        engine, {.width = screen.width, .height = screen.height, .resizable = false, .offscreen = true}, error);
    if (!window) return nullptr;
    return std::unique_ptr<FinalFrame>(new FinalFrame(std::make_unique<Canvas>(Canvas{std::move(window)})));
}

bool FinalFrame::save(const std::filesystem::path& file, std::string& error) {
    // Nothing is drawn during the run; present draws the world as it is now and has to come before
    // the screenshot is taken.
    canvas_->window->present();
    return canvas_->window->saveScreenshot(file, error);
}

#else

// Without the window backend nothing draws; open() says so and no FinalFrame exists.
struct FinalFrame::Canvas {};

std::unique_ptr<FinalFrame> FinalFrame::open(Engine&, ScreenSize, std::string& error) {
    error = "this build has no window support";
    return nullptr;
}

bool FinalFrame::save(const std::filesystem::path&, std::string& error) {
    error = "this build has no window support";
    return false;
}

#endif

FinalFrame::FinalFrame(std::unique_ptr<Canvas> canvas) : canvas_(std::move(canvas)) {}
// Defined here, where Canvas is complete, because unique_ptr needs that to delete it.
FinalFrame::~FinalFrame() = default;

} // namespace seaside
