// Test support for the window backend: a fresh engine with an open window (the test skips when
// none can open, e.g. without a display), frames read back from screenshots as pixels, and SDL
// events pushed as a person would make them.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/detail/scene_drawer.h"
#include "platform/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <stb_image.h>
#include <unistd.h>

namespace seaside::test {

struct Pixel {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Pixel& p) {
        return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
    }
};

inline Pixel pixelOf(const Color& c) {
    const auto channel = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

inline bool within(const Pixel& actual, const Pixel& expected, int tolerance) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

inline ::testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance = 3) {
    if (within(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// A frame as the screenshot file holds it, read by screen pixels from the bottom-left.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    Pixel at(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    Pixel at(const Vector2& p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
    Pixel at(const Vector3& p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
};

// The window's last frame read back through a screenshot file. With SEASIDE_TEST_SCREENSHOTS set
// to a folder, the file is kept there under the test's name.
inline Picture screenshotOf(const Window& window) {
    static int shots = 0;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string(test->test_suite_name()) + "." + test->name() + "." + std::to_string(++shots);
    for (char& c : name)
        if (c == '/') c = '_';
    const char* keep = std::getenv("SEASIDE_TEST_SCREENSHOTS");
    const std::filesystem::path file = keep ? std::filesystem::path(keep) / (name + ".png")
                                            : std::filesystem::temp_directory_path() /
                                                  ("seaside-window-" + std::to_string(::getpid()) + ".png");
    std::string error;
    EXPECT_TRUE(window.saveScreenshot(file, error)) << error;
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    EXPECT_NE(data, nullptr) << "cannot read back " << file;
    if (data) {
        picture.rgb.assign(data, data + static_cast<size_t>(picture.width) *
                                            static_cast<size_t>(picture.height) * 3);
        stbi_image_free(data);
    }
    if (!keep) std::filesystem::remove(file);
    return picture;
}

class WindowTest : public ::testing::Test {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        Log::setQuiet(true);
        std::string error;
        window =
            Window::open(engine, {.title = "Seaside window test", .width = kWidth, .height = kHeight}, error);
        if (!window) GTEST_SKIP() << error;
        // What the window system says at start-up (shown, exposed, the pointer entering) is done
        // with before the test begins.
        window->pollEvents();
    }
    void TearDown() override {
        window.reset();
        Log::setQuiet(false);
    }

    // Runs a frame, presents it and reads it back through a screenshot.
    Picture draw() {
        engine.frame();
        window->present();
        return screenshotOf(*window);
    }

    Uint32 windowId() const { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }

    // The left mouse button at a window point (top-left origin, y down, as SDL reports it).
    void pushMouseButton(bool down, int windowX, int windowY) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = windowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = windowX;
        event.button.y = windowY;
        SDL_PushEvent(&event);
    }

    void pushKey(SDL_Scancode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = windowId();
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = key;
        event.key.keysym.sym = SDL_GetKeyFromScancode(key);
        SDL_PushEvent(&event);
    }

    // A camera tagged as the main one, at the position looking at the target.
    Camera& mainCamera(const Vector3& position, const Vector3& target) {
        SceneObject& object = engine.createObject("Main Camera");
        object.setTag("MainCamera");
        object.transform().setPosition(position);
        object.transform().lookAt(target);
        return object.addComponent<Camera>();
    }

    // A canvas of one screen pixel per reference pixel.
    SceneObject& canvas(const std::string& name = "Canvas") {
        SceneObject& object = engine.createObject(name);
        object.addComponent<Canvas>();
        return object;
    }
    // An element covering the screen rectangle (bottom-left corner and size) of a full-screen
    // canvas, under the parent.
    SceneObject& element(const std::string& name, SceneObject& parent, const Rect& screen) {
        SceneObject& object = engine.createObject(name);
        object.transform().setParent(&parent.transform(), false);
        auto& rect = object.addComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.sizeDelta = {screen.width, screen.height};
        rect.anchoredPosition = {screen.x, screen.y};
        return object;
    }

    LogCapture log;
    Engine engine{EngineConfig{.memoryPrefs = true, .memoryAnalytics = true}};
    std::unique_ptr<Window> window;
};

} // namespace seaside::test
