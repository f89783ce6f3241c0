// Without a display the window refuses to open unless an invisible (offscreen) one is asked for,
// which then draws and writes screenshots like a visible one.
#include "window_fixture.h"

#include "platform/render/mesh_renderer.h"

#include <optional>

namespace seaside::test {
namespace {

// Hides the display from the window system for the scope.
class NoDisplay {
public:
    NoDisplay() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate the pointer getenv
            // returned; nullopt keeps an unset variable distinct from one set to an empty string.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    ~NoDisplay() {
        // Entry i belongs to kNames[i], since the constructor pushes one entry per name in order;
        // names that were unset are skipped.
        for (size_t i = 0; i < saved_.size(); ++i)
            if (saved_[i]) ::setenv(kNames[i], saved_[i]->c_str(), 1);
    }

private:
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::optional<std::string>> saved_;
};

TEST(OffscreenWindow, OpensWithoutADisplayOnlyWhenAskedTo) {
    Log::setQuiet(true);
    Engine engine{EngineConfig{.memoryPrefs = true, .memoryAnalytics = true}};
    // Lives until the test returns, early skip included, so both attempts to open run without the
    // variables.
    const NoDisplay noDisplay;
    std::string error;
    std::unique_ptr<Window> window = Window::open(engine, {.width = 200, .height = 100}, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("No window can open"), std::string::npos) << error;

    // Same size and environment as the refused attempt, so only the offscreen flag can change the
    // outcome.
    window = Window::open(engine, {.width = 200, .height = 100, .offscreen = true}, error);
    if (!window) GTEST_SKIP() << error;
    EXPECT_EQ(engine.input().screenWidth(), 200);
    EXPECT_EQ(engine.input().screenHeight(), 100);
    SceneObject& camera = engine.createObject("Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 0, -3});
    camera.addComponent<Camera>();
    auto& box = engine.createObject("Box").addComponent<MeshRenderer>();
    box.setColor({0, 0, 1, 1});
    // Unlit keeps the box pure blue, so the middle pixel (100, 50) can be compared without
    // allowing for shading.
    box.ownMaterial().shader = "unlit";
    engine.frame();
    window->present();
    const Picture picture = screenshotOf(*window);
    ASSERT_EQ(picture.width, 200);
    EXPECT_TRUE(near(picture.at(100, 50), {0, 0, 255}));
    EXPECT_TRUE(near(picture.at(2, 2), pixelOf(kSkyColor)));
    // Closes the window while its engine still exists.
    window.reset();
    Log::setQuiet(false);
}

} // namespace
} // namespace seaside::test
