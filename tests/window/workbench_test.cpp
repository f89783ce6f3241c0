// The windowed player as a workbench, on the sample game in a real window: F2 opens the inspector
// beside the game view, a click on the car selects it (and stays out of the game), an edit of a
// float field changes how the car drives, P stops the world and N steps it one frame, R restarts,
// and the navigation mesh and field-of-view overlays draw their tints over the kit's samples.
#include "app/workbench/workbench.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "platform/core/log.h"
#include "platform/core/world_hash.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"
#include "window_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

namespace seaside::test {
namespace {

namespace fs = std::filesystem;

class WorkbenchTest : public ::testing::Test {
public:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 800;

    void SetUp() override {
        Log::setQuiet(true);
        // The session's store and analytics stay in a folder of the test's own.
        data_ = fs::temp_directory_path() / ("seaside-workbench-" + std::to_string(::getpid()));
        fs::remove_all(data_);
        fs::create_directories(data_);
        prefs_ = data_ / "prefs.db";
        const char* home = std::getenv("XDG_DATA_HOME");
        oldDataHome_ = home ? std::optional<std::string>(home) : std::nullopt;
        setenv("XDG_DATA_HOME", data_.c_str(), 1);
    }
    void TearDown() override {
        bench.reset();
        window.reset();
        session.reset();
        if (oldDataHome_) setenv("XDG_DATA_HOME", oldDataHome_->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        fs::remove_all(data_);
        Log::setQuiet(false);
    }

    // The sample game in a window; false (the test skips) where no window opens.
    bool open(bool autopilot, const char* build = "content/build.json") {
        options.build = fs::path(SEASIDE_SOURCE_DIR) / build;
        options.prefs = prefs_;
        options.seed = 7;
        options.autopilot = autopilot;
        session = std::make_unique<PlaySession>(options);
        window = Window::open(session->engine(), {.title = "Seaside workbench test", .width = kWidth, .height = kHeight},
                              openError);
        if (!window) return false;
        if (!session->start({window->drawableWidth(), window->drawableHeight()})) return false;
        bench = std::make_unique<Workbench>(*session, *window, options);
        window->pollEvents();
        return true;
    }

    // A turn of the windowed player's loop: events, the frame unless paused, drawing.
    void turn() {
        window->pollEvents();
        bench->turn([this] {
            session->beforeFrame();
            session->engine().frame();
            session->afterFrame();
        });
        window->present();
    }

    void pushKey(SDL_Scancode key) {
        for (const bool down : {true, false}) {
            SDL_Event event{};
            event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.scancode = key;
            event.key.keysym.sym = SDL_GetKeyFromScancode(key);
            SDL_PushEvent(&event);
        }
    }

    // A left click at a screen pixel of the game view (from the bottom-left).
    void click(Vector2 screen) {
        for (const bool down : {true, false}) {
            SDL_Event event{};
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<int>(screen.x);
            event.button.y = window->drawableHeight() - 1 - static_cast<int>(screen.y);
            SDL_PushEvent(&event);
        }
    }

    // The window system resizes in its own time.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            window->pollEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Pixels of the panel's lower part (window points 560 to 780 from the top) unlike its empty
    // background: the widgets drawn there.
    static int panelWidgetPixels(const Picture& picture, const Pixel& background) {
        int count = 0;
        for (int top = 560; top < 780; top += 2)
            for (int x = kWidth + 10; x < kWidth + Inspector::kPanelWidth - 10; x += 2)
                count += !within(picture.at(x, picture.height - 1 - top), background, 6);
        return count;
    }

    SceneObject& car() {
        game::PlayerController* controller = session->engine().findFirst<game::PlayerController>();
        EXPECT_NE(controller, nullptr);
        return controller->object();
    }

    PlayOptions options;
    std::unique_ptr<PlaySession> session;
    std::unique_ptr<Window> window;
    std::unique_ptr<Workbench> bench;
    std::string openError; // why the last window did not open
    fs::path data_, prefs_;
    std::optional<std::string> oldDataHome_;
};

TEST_F(WorkbenchTest, F2OpensTheInspectorBesideTheGameAndAClickOnTheCarSelectsIt) {
    if (!open(/*autopilot=*/false)) GTEST_SKIP() << "no window opens here";
    Engine& engine = session->engine();
    Inspector& inspector = bench->inspector();
    EXPECT_FALSE(inspector.shown()) << "off by default";
    turn();
    const Picture closed = screenshotOf(*window);

    pushKey(SDL_SCANCODE_F2);
    settle();
    EXPECT_TRUE(inspector.shown());
    EXPECT_EQ(engine.input().screenWidth(), kWidth) << "the game view keeps its size";
    turn();
    const Picture opened = screenshotOf(*window);
    EXPECT_EQ(opened.width, kWidth + Inspector::kPanelWidth) << "the panel is beside the game view";
    EXPECT_EQ(opened.height, closed.height);

    // Below the panel's section headers there is nothing yet.
    const Pixel background = opened.at(kWidth + Inspector::kPanelWidth / 2, 10);
    EXPECT_LT(panelWidgetPixels(opened, background), 20);

    // The car's middle, as the main camera sees it.
    SceneObject& player = car();
    const Camera* camera = Camera::main(engine);
    ASSERT_NE(camera, nullptr);
    const Renderer* body = player.getComponentInChildren<Renderer>();
    ASSERT_NE(body, nullptr);
    const Vector3 at = camera->worldToScreenPoint(body->bounds().center);
    ASSERT_GT(at.z, 0);
    click({at.x, at.y});
    turn();
    SceneObject* selected = inspector.selected();
    ASSERT_NE(selected, nullptr) << "the click hit nothing";
    EXPECT_TRUE(selected == &player || selected->transform().isChildOf(player.transform())) << selected->name();
    EXPECT_FALSE(engine.input().pointerPressedThisFrame()) << "the click was the inspector's, not the game's";

    // Its transform and components fill the panel.
    EXPECT_GT(panelWidgetPixels(screenshotOf(*window), background), 500);

    // A press on the panel is the panel's, even before ImGui has seen the pointer there.
    click({kWidth + 40.0f, 40.0f});
    turn();
    EXPECT_EQ(inspector.selected(), selected);
    EXPECT_FALSE(engine.input().pointerPressedThisFrame());

    // Its components, with copy as JSON giving what a scene file holds.
    game::PlayerController& controller = *player.getComponent<game::PlayerController>();
    const std::string json = Inspector::componentJson(controller);
    EXPECT_EQ(json.rfind("{\"type\": \"PlayerController\"", 0), 0u) << json;
    EXPECT_NE(json.find("\"velocityMultiplier\""), std::string::npos) << json;

    // F2 again gives the width back.
    pushKey(SDL_SCANCODE_F2);
    settle();
    EXPECT_FALSE(inspector.shown());
    turn();
    EXPECT_EQ(screenshotOf(*window).width, kWidth);
}

// The car's distance down the road after two seconds of play, with the level's minimum speed
// set in the inspector first when given.
float distanceAfterTwoSeconds(WorkbenchTest& test, const char* minimumSpeed) {
    if (!test.open(/*autopilot=*/true)) return -1;
    Engine& engine = test.session->engine();
    game::GameManager* level = game::GameManager::Instance();
    if (!level) return -2;
    if (minimumSpeed) {
        const FieldInfo* field = level->type().field("minimumCarSpeed");
        std::string error;
        EXPECT_TRUE(test.bench->inspector().setField(*level, *field, minimumSpeed, error)) << error;
    }
    const float start = test.car().transform().position().z;
    for (int frame = 0; frame < 120; ++frame) test.turn();
    EXPECT_EQ(engine.time().frameCount, 120);
    const float distance = test.car().transform().position().z - start;
    test.bench.reset();
    test.window.reset();
    test.session.reset();
    return distance;
}

TEST_F(WorkbenchTest, AFloatFieldEditedInTheInspectorChangesHowFarTheCarGoes) {
    const float authored = distanceAfterTwoSeconds(*this, nullptr);
    if (authored == -1) GTEST_SKIP() << "no window opens here";
    const float slower = distanceAfterTwoSeconds(*this, "0.2");
    ASSERT_GT(authored, 1) << "the car drives off at the level's 0.6";
    EXPECT_LT(slower, authored * 0.8f);
    EXPECT_GT(slower, 0) << "the second window: " << openError;

    // Refused edits change nothing and say why.
    ASSERT_TRUE(open(/*autopilot=*/true));
    game::GameManager& level = *game::GameManager::Instance();
    std::string error;
    EXPECT_FALSE(bench->inspector().setField(level, *level.type().field("minimumCarSpeed"), "3", error));
    EXPECT_NE(error.find("0..1"), std::string::npos) << error;
    EXPECT_FLOAT_EQ(level.minimumCarSpeed, 0.6f);
}

TEST_F(WorkbenchTest, PStopsTheWorldNStepsItOneFrameRRestartsTheScene) {
    if (!open(/*autopilot=*/true)) GTEST_SKIP() << "no window opens here";
    Engine& engine = session->engine();
    for (int i = 0; i < 30; ++i) turn();

    pushKey(SDL_SCANCODE_P);
    turn();
    const uint64_t paused = worldHash(engine);
    const int64_t frame = engine.time().frameCount;
    for (int i = 0; i < 10; ++i) turn();
    EXPECT_EQ(worldHash(engine), paused) << "nothing moves while paused";
    EXPECT_EQ(engine.time().frameCount, frame);

    pushKey(SDL_SCANCODE_N);
    turn();
    EXPECT_EQ(engine.time().frameCount, frame + 1) << "one frame";
    const uint64_t stepped = worldHash(engine);
    EXPECT_NE(stepped, paused);
    for (int i = 0; i < 5; ++i) turn();
    EXPECT_EQ(worldHash(engine), stepped) << "still paused after the step";

    pushKey(SDL_SCANCODE_P);
    for (int i = 0; i < 5; ++i) turn();
    EXPECT_EQ(engine.time().frameCount, frame + 6) << "playing again";

    const size_t loads = engine.scenesLoaded().size();
    pushKey(SDL_SCANCODE_R);
    turn();
    EXPECT_EQ(engine.scenesLoaded().size(), loads + 1);
    EXPECT_EQ(engine.scenesLoaded().back(), 0);
}

// An overlay shown from the start tints the game view with its own colour: the pixels of the
// paused game with it against the same frame without it.
struct OverlayCase {
    const char* build;
    const char* overlay;
    // How much the overlay's colour is in a pixel: blue over red for the navigation mesh's
    // floor tint, red over green for the view meshes' pink.
    int (*tint)(const Pixel&);
    friend void PrintTo(const OverlayCase& c, std::ostream* out) { *out << '"' << c.overlay << '"'; }
};

class OverlayTest : public WorkbenchTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(OverlayTest, ItsTintShowsInTheGameViewWhileItIsOn) {
    const OverlayCase& overlay = GetParam();
    options.inspector = true;
    options.overlays = {overlay.overlay};
    if (!open(/*autopilot=*/false, overlay.build)) GTEST_SKIP() << "no window opens here";
    settle();
    for (int i = 0; i < 30; ++i) turn(); // the view meshes are built after the first frames
    bench->controls().setPaused(true);
    turn();
    const Picture on = screenshotOf(*window);
    ASSERT_TRUE(bench->inspector().setOverlayShown(overlay.overlay, false));
    turn();
    const Picture off = screenshotOf(*window);
    ASSERT_EQ(on.width, off.width);
    ASSERT_EQ(on.height, off.height);

    int tinted = 0, pixels = 0;
    for (int y = 0; y < on.height; y += 2)
        for (int x = 0; x < kWidth; x += 2) {
            ++pixels;
            tinted += overlay.tint(on.at(x, y)) > overlay.tint(off.at(x, y)) + 8;
        }
    EXPECT_GT(tinted, pixels / 20) << "the overlay's tint covers little of the game view";
    EXPECT_FALSE(bench->inspector().setOverlayShown("no such overlay", true));
}

INSTANTIATE_TEST_SUITE_P(
    Workbench, OverlayTest,
    ::testing::Values(OverlayCase{"content/kit/navigation.build.json", "navigation mesh",
                                  [](const Pixel& p) { return p.b - p.r; }},
                      OverlayCase{"content/kit/watchtower.build.json", "field-of-view meshes",
                                  [](const Pixel& p) { return p.r - p.g; }}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) {
        return info.index == 0 ? std::string("NavigationMesh") : std::string("FieldOfViewMeshes");
    });

} // namespace
} // namespace seaside::test
