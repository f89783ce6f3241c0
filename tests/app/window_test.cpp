// The windowed player on a real X display: the screenshot shows the level where the camera puts
// it, a mouse click on the start button and a drag through the X server start the level and steer
// the car, and windowed sessions replay headless to the same report. Skipped without a display.
#include "window_fixture.h"

#ifdef SEASIDE_WINDOW

#include "app/session.h"
#include "game/flow/GameManager.h"
#include "game/flow/UiController.h"
#include "game/crowd/GirlsContainer.h"
#include "game/obstacles/FinishGate.h"
#include "game/player/PlayerController.h"
#include "platform/core/scene_object.h"
#include "platform/core/world_hash.h"
#include "platform/reflect/response_list.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace seaside {
namespace {

namespace fs = std::filesystem;
using test::CommandTest;
using test::Outcome;
using test::Picture;
using test::readFile;
using test::readPng;

constexpr ScreenSize kScreen{540, 960};

// The colour under some light: a multiple of it, from deep shade to full sun, each channel within
// a few steps of 255.
bool shadeOf(const Color& pixel, const Color& colour) {
    const float dot = pixel.r * colour.r + pixel.g * colour.g + pixel.b * colour.b;
    const float norm = colour.r * colour.r + colour.g * colour.g + colour.b * colour.b;
    const float light = dot / norm;
    const float tolerance = 0.05f;
    return light > 0.25f && light < 1.2f && std::abs(pixel.r - light * colour.r) < tolerance &&
           std::abs(pixel.g - light * colour.g) < tolerance &&
           std::abs(pixel.b - light * colour.b) < tolerance;
}

// The share of pixels two pictures of one size show alike (within two steps of 255 a channel).
double alike(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 0;
    size_t same = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        same += std::abs(a.rgb[i] - b.rgb[i]) <= 2 && std::abs(a.rgb[i + 1] - b.rgb[i + 1]) <= 2 &&
                std::abs(a.rgb[i + 2] - b.rgb[i + 2]) <= 2;
    return double(same) / double(a.rgb.size() / 3);
}

bool nearWhite(const Color& pixel) {
    return pixel.r > 0.9f && pixel.g > 0.9f && pixel.b > 0.9f;
}

// Material colours as authored in the sample's assets.
std::map<std::string, Color> materialColours() {
    std::map<std::string, Color> colours;
    const auto assets =
        nlohmann::json::parse(readFile(SEASIDE_SOURCE_DIR "/content/assets/materials.asset.json"));
    for (const nlohmann::json& asset : assets["assets"])
        if (asset["type"] == "Material")
            colours[asset["name"]] = {asset["color"][0], asset["color"][1], asset["color"][2]};
    return colours;
}

Rect around(const Vector3& screenPoint, float half) {
    return {screenPoint.x - half, screenPoint.y - half, 2 * half, 2 * half};
}

// The same game played headless in this process, to see where things are.
struct HeadlessTwin {
    PlayOptions options;
    std::unique_ptr<PlaySession> session;

    HeadlessTwin(const fs::path& prefs, uint64_t seed, bool autopilot, ScreenSize screen = kScreen) {
        options.build = SEASIDE_SOURCE_DIR "/content/build.json";
        options.prefs = prefs;
        options.seed = seed;
        options.autopilot = autopilot;
        session = std::make_unique<PlaySession>(options);
        EXPECT_TRUE(session->start(screen));
    }
    Engine& engine() { return session->engine(); }
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            session->beforeFrame();
            engine().frame();
            session->afterFrame();
        }
    }
};

// The road, the sky and the car's colour where the twin's camera puts them, and the caption's
// letters where the interface lays them out.
void expectTheLevelDrawn(const Picture& picture, HeadlessTwin& twin) {
    const std::map<std::string, Color> colours = materialColours();
    const Camera* camera = Camera::main(twin.engine());
    ASSERT_TRUE(camera);
    const Transform& carTransform = game::GameManager::Instance()->playerController->transform();
    // The middle of the car's back panel: the body's colour, below the open top and its seats.
    const Vector3 car = carTransform.position() - carTransform.forward() * 2.25f - Vector3{0, 0.1f, 0};
    const auto shade = [](const Color& colour) {
        return [colour](const Color& pixel) { return shadeOf(pixel, colour); };
    };
    struct Region {
        const char* what;
        Rect area;
        std::function<bool(const Color&)> passes;
        double share;
    };
    // What the camera sees at a screen spot: the ground it looks down on or the sky it looks up at.
    const auto groundAt = [&](Vector2 spot) {
        const Ray ray = camera->screenPointToRay({spot.x, spot.y, 0});
        EXPECT_LT(ray.direction.y, 0) << "the spot looks down";
        return ray.point(-ray.origin.y / ray.direction.y);
    };
    const Vector2 roadSpot{picture.width * 0.2f, picture.height * 0.1f};
    const Vector3 road = groundAt(roadSpot);
    // The road is 14 m wide with a 0.25 m centre line.
    EXPECT_TRUE(std::abs(road.x) > 0.4f && std::abs(road.x) < 6)
        << "on the road, off its lines: x " << road.x;
    const Vector2 skySpot{picture.width * 0.1f, picture.height * 0.96f};
    EXPECT_GT(camera->screenPointToRay({skySpot.x, skySpot.y, 0}).direction.y, 0.01f) << "the spot looks up";

    const std::vector<Region> regions = {
        {"the car's body", around(camera->worldToScreenPoint(car), picture.width / 60.0f), shade(colours.at("M_Car")),
         0.5},
        {"the road between the camera and the car", around({roadSpot.x, roadSpot.y, 0}, 10),
         shade(colours.at("M_Road")), 0.9},
        {"the sky", around({skySpot.x, skySpot.y, 0}, 10), shade(kSkyColor), 0.95},
    };
    for (const Region& region : regions) {
        SCOPED_TRACE(region.what);
        EXPECT_GE(picture.share(region.area, region.passes), region.share)
            << "around (" << region.area.x << ", " << region.area.y << ") from the bottom-left";
    }

    const game::UiController* ui = game::UiController::Instance();
    ASSERT_TRUE(ui && ui->display_text);
    const std::optional<Rect> caption =
        ui->display_text->object().getComponent<RectTransform>()->screenRect();
    ASSERT_TRUE(caption);
    EXPECT_GT(picture.share(*caption, nearWhite), 0.01) << "the caption's white letters";
}

class WindowTest : public test::WindowCommandTest {
protected:
    WindowTest() : WindowCommandTest(sample()) {}

    nlohmann::json headlessReplay(const fs::path& recording, Outcome& result) {
        result =
            run("play --headless " + sample() + " --prefs '" + (dir_ / "replay.db").string() + "' --input '" +
                recording.string() + "' --report '" + (dir_ / "replayed.json").string() + "'");
        return nlohmann::json::parse(readFile(dir_ / "replayed.json"));
    }
    static void expectSameRun(nlohmann::json windowedReport, nlohmann::json replayed) {
        EXPECT_TRUE(replayed["replay"]["firstDivergentFrame"].is_null()) << replayed["replay"];
        EXPECT_GT(replayed["replay"]["hashChecks"].get<int>(), 0);
        for (const char* who : {"realSeconds", "autopilot", "replay"}) {
            windowedReport.erase(who);
            replayed.erase(who);
        }
        EXPECT_EQ(windowedReport, replayed);
    }
};

TEST_F(WindowTest, TheScreenshotShowsTheRoadTheSkyTheCarAndTheCaption) {
    const fs::path shot = dir_ / "shot.png";
    const Outcome result = windowed("--autopilot --frames 240 --seed 3 --screenshot '" + shot.string() +
                                    "' --report '" + (dir_ / "r.json").string() + "'");
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json report = nlohmann::json::parse(readFile(dir_ / "r.json"));
    EXPECT_EQ(report["frames"], 240);
    const Picture picture = readPng(shot);
    ASSERT_EQ(picture.width, report["screen"]["width"].get<int>()) << "the window's drawable size";
    ASSERT_EQ(picture.height, report["screen"]["height"].get<int>());
    ASSERT_EQ(picture.width, kScreen.width);

    HeadlessTwin twin(dir_ / "twin.db", 3, true);
    twin.play(240);
    ASSERT_EQ(report["worldHash"], worldHashText(worldHash(twin.engine())))
        << "the window played the headless game";
    EXPECT_EQ(report["caption"], game::UiController::Instance()->display_text->text);

    expectTheLevelDrawn(picture, twin);

    // Headless, the same run draws the same last frame off screen.
    const fs::path headlessShot = dir_ / "headless.png";
    const Outcome headless =
        run("play --headless " + sample() + " --autopilot --frames 240 --seed 3 --screen 540x960 " +
            "--prefs '" + (dir_ / "h.db").string() + "' --screenshot '" + headlessShot.string() + "'");
    ASSERT_EQ(headless.status, 0) << headless.err;
    EXPECT_GE(alike(readPng(headlessShot), picture), 0.99);
}

// The start button and a free spot for the steering finger, from the content's own layout.
struct Layout {
    Vector2 start;
    Vector2 drag;
};

Layout layoutOf(HeadlessTwin& twin) {
    Layout layout;
    for (const Button* button : twin.engine().findAll<Button>()) {
        for (const ResponseCall& call : button->onClick.calls())
            if (call.method && call.method->name == "OnTrigger_StartGame")
                layout.start = button->object().getComponent<RectTransform>()->screenRect().value().center();
    }
    layout.drag = {kScreen.width * 0.5f, kScreen.height * 0.2f};
    EXPECT_GT(layout.start.y, 0) << "a start button";
    EXPECT_EQ(twin.engine().ui().pointerTargetAt(layout.drag), nullptr)
        << "the drag starts where no element takes it";
    return layout;
}

// A person's session: a click on start, a drag to the right, F1 for the overlay, then the window
// closes. Waits are wall-clock ones: the game runs at the wall clock's pace here.
TEST_F(WindowTest, AMouseClickOnStartAndADragSteerTheCarAndTheSessionReplaysHeadless) {
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool missing (scripts/setup.sh installs it)";
    HeadlessTwin twin(dir_ / "twin.db", 0, false);
    const Layout layout = layoutOf(twin);
    // Window points: from the top-left, y down.
    const auto windowPoint = [](Vector2 screen) {
        return std::to_string(int(std::lround(screen.x))) + " " +
               std::to_string(int(std::lround(kScreen.height - screen.y)));
    };
    const int dragY = int(std::lround(kScreen.height - layout.drag.y));
    const int dragX = int(std::lround(layout.drag.x));

    // The run lasts until the window is told to close (SIGTERM, as a window manager's close).
    const fs::path recording = dir_ / "mouse.replay";
    const fs::path report = dir_ / "mouse.json";
    const fs::path shot = dir_ / "mouse.png";
    std::ofstream(dir_ / "drive.sh")
        << "xdotool mousemove 0 0\n"
        << windowedCommand("--screen 540x960 --report '" + report.string() + "' --record '" +
                           recording.string() + "' --screenshot '" + shot.string() + "'")
        << " 2>'" << (dir_ / "seaside.err").string() << "' &\n"
        << "pid=$!\n"
        << "wid=$(timeout 60 xdotool search --sync --onlyvisible --all --pid $pid --name '^Seaside$' | head "
           "-n 1)\n"
        << "[ -n \"$wid\" ] || { kill $pid; wait $pid; exit 3; }\n"
        // Other test programs may show windows on the same display: keep this one on top.
        << "xdotool windowraise $wid mousemove --sync --window $wid " << windowPoint(layout.start)
        << " click 1\n"
        << "sleep 2\n" // the level starts, however slowly this machine draws
        << "xdotool windowraise $wid mousemove --sync --window $wid " << dragX << ' ' << dragY
        << " mousedown 1\n"
        << "for step in 1 2 3 4 5 6 7 8; do\n"
        << "  sleep 0.05; xdotool mousemove --sync --window $wid $((" << dragX << " + 16 * step)) " << dragY
        << "\n"
        << "done\n"
        << "xdotool mouseup 1\n"
        << "xdotool key --window $wid F1\n"
        << "sleep 2\n"
        << "kill -TERM $pid\n"
        // A run that does not end on the signal fails the test instead of hanging it.
        << "for tick in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done\n"
        << "kill -KILL $pid 2>/dev/null\n"
        << "wait $pid\n";
    const Outcome drive = test::runCommand("bash '" + (dir_ / "drive.sh").string() + "'", dir_ / "drive.out",
                                           dir_ / "drive.err");
    const std::string seasideErr = readFile(dir_ / "seaside.err");
    ASSERT_EQ(drive.status, 0) << drive.err << seasideErr;

    const nlohmann::json played = nlohmann::json::parse(readFile(report));
    EXPECT_EQ(played["gameState"], "level_started") << "the click pressed start";
    EXPECT_EQ(played["autopilot"], false);
    const double heading = played["car"]["heading"], x = played["car"]["position"][0];
    // Nobody steering, the car keeps heading 0 at x 0 this early in the level (a left turn reads
    // just under 360). How far a drag turns it depends on how many frames a slow machine draws
    // during it; its side does not.
    EXPECT_TRUE(heading > 0.01 && heading < 180 && x > 0)
        << "dragging right steers right: heading " << heading << ", x " << x;

    // F1 put the overlay's dark panel over the sky at the top-left: the sky shows dimmed there.
    const Picture picture = readPng(shot);
    ASSERT_EQ(picture.width, kScreen.width);
    const Rect overlayCorner{10, kScreen.height - 40.0f, 110, 30};
    const auto fullSky = [](const Color& pixel) {
        return shadeOf(pixel, kSkyColor) && pixel.b > 0.8f * kSkyColor.b;
    };
    EXPECT_LT(picture.share(overlayCorner, fullSky), 0.3);

    Outcome replay;
    const nlohmann::json replayed = headlessReplay(recording, replay);
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_GT(replayed["replay"]["events"].get<int>(), 10) << "the click and the drag";
    expectSameRun(played, replayed);
}

TEST_F(WindowTest, AWindowedAutopilotSessionReplaysHeadlessToTheSameReport) {
    const fs::path recording = dir_ / "autopilot.replay";
    const Outcome result = windowed("--autopilot --frames 600 --seed 9 --record '" + recording.string() +
                                    "' --report '" + (dir_ / "w.json").string() + "'");
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json played = nlohmann::json::parse(readFile(dir_ / "w.json"));
    EXPECT_EQ(played["frames"], 600);
    EXPECT_EQ(played["autopilot"], true);

    Outcome replay;
    const nlohmann::json replayed = headlessReplay(recording, replay);
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replayed["replay"]["hashChecks"], 10);
    EXPECT_EQ(replayed["screen"], played["screen"]) << "the recording keeps the window's size";
    expectSameRun(played, replayed);
}

// Without a display the picture is drawn into an invisible window: no X server needed.
class OffscreenTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        const Outcome probe =
            play("--headless --frames 1 --screenshot '" + (dir_ / "probe.png").string() + "'");
        if (probe.err.find("--screenshot cannot draw here") != std::string::npos)
            GTEST_SKIP() << "nothing draws here: " << probe.err;
        ASSERT_EQ(probe.status, 0) << probe.err;
    }
    Outcome play(const std::string& arguments) {
        return test::runCommand("env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" +
                                    (dir_ / "data").string() + "' '" SEASIDE_EXE "' play " + sample() +
                                    " --prefs '" + (dir_ / ("o" + std::to_string(++runs_) + ".db")).string() +
                                    "' " + arguments,
                                dir_ / "stdout.txt", dir_ / "stderr.txt");
    }
    int runs_ = 0;
};

TEST_F(OffscreenTest, WithoutADisplayTheFallbackDrawsTheLastFrameOffScreen) {
    const fs::path shot = dir_ / "shot.png";
    const Outcome result = play("--autopilot --frames 240 --seed 3 --screenshot '" + shot.string() +
                                "' --report '" + (dir_ / "r.json").string() + "'");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("; playing headless with the autopilot\n"), std::string::npos) << result.err;
    const nlohmann::json report = nlohmann::json::parse(readFile(dir_ / "r.json"));
    const Picture picture = readPng(shot);
    ASSERT_EQ(picture.width, 1080) << "the headless screen";
    ASSERT_EQ(picture.height, 1920);

    HeadlessTwin twin(dir_ / "twin.db", 3, true, {1080, 1920});
    twin.play(240);
    ASSERT_EQ(report["worldHash"], worldHashText(worldHash(twin.engine())));
    expectTheLevelDrawn(picture, twin);
}

TEST_F(OffscreenTest, AScreenshotThatCannotBeWrittenFailsTheRunAfterItsReport) {
    const Outcome result =
        play("--headless --frames 30 --screenshot '" + (dir_ / "no/folder/s.png").string() + "' --report '" +
             (dir_ / "r.json").string() + "'");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("no/folder/s.png"), std::string::npos) << result.err;
    EXPECT_EQ(nlohmann::json::parse(readFile(dir_ / "r.json"))["frames"], 30) << "the run itself was played";
}

// ---- The look of the sample: shadows, confetti, the crowd behind the car ------------------------

class LooksTest : public CommandTest {
protected:
    // The last frame of a headless autopilot run, drawn off screen.
    Picture shotAt(int frames, uint64_t seed) {
        const fs::path shot = dir_ / ("looks" + std::to_string(frames) + ".png");
        const Outcome result =
            run("play --headless " + sample() + " --autopilot --frames " + std::to_string(frames) + " --seed " +
                std::to_string(seed) + " --screen 540x960 --prefs '" + (dir_ / "looks.db").string() +
                "' --screenshot '" + shot.string() + "'");
        EXPECT_EQ(result.status, 0) << result.err;
        if (result.err.find("cannot draw") != std::string::npos || !fs::exists(shot)) return {};
        fs::remove(dir_ / "looks.db");
        return readPng(shot);
    }
};

float brightness(const Color& c) {
    return (c.r + c.g + c.b) / 3;
}

// The mean brightness of the pixels in a rectangle.
float meanBrightness(const Picture& picture, const Rect& area) {
    float sum = 0;
    int count = 0;
    for (int y = std::max(0, int(area.y)); y < std::min(picture.height, int(area.y + area.height)); ++y)
        for (int x = std::max(0, int(area.x)); x < std::min(picture.width, int(area.x + area.width)); ++x) {
            sum += brightness(picture.at(x, y));
            ++count;
        }
    return count ? sum / count : 0;
}

TEST_F(LooksTest, TheCarsShadowIsDarkerThanTheLitRoadBesideIt) {
    constexpr int kFrames = 120;
    HeadlessTwin twin(dir_ / "twin.db", 3, true);
    twin.play(kFrames);
    const Picture picture = shotAt(kFrames, 3);
    if (picture.rgb.empty()) GTEST_SKIP() << "nothing draws off screen here";
    const Camera* camera = Camera::main(twin.engine());
    ASSERT_TRUE(camera);
    const Vector3 car = game::GameManager::Instance()->playerController->transform().position();
    // The sun stands high behind the camera, a little right: the car's shadow spills out on the
    // road on its left, beside its front wheels. The same spot mirrored to the right is lit.
    const Vector3 shade{car.x - 1.75f, 0.0f, car.z + 1.2f};
    const Vector3 sun{car.x + 1.75f, 0.0f, car.z + 1.2f};
    const float shadowed = meanBrightness(picture, around(camera->worldToScreenPoint(shade), 3));
    const float lit = meanBrightness(picture, around(camera->worldToScreenPoint(sun), 3));
    EXPECT_LT(shadowed, lit * 0.85f) << "shadow " << shadowed << ", lit road " << lit;
    EXPECT_GT(shadowed, 0.05f) << "a shadow, not a hole";
}

// Connected areas of pixels that pass, each as its pixel count.
std::vector<int> blobs(const Picture& picture, const Rect& area, const std::function<bool(const Color&)>& passes) {
    const int x0 = std::max(0, int(area.x)), y0 = std::max(0, int(area.y));
    const int x1 = std::min(picture.width, int(area.x + area.width));
    const int y1 = std::min(picture.height, int(area.y + area.height));
    std::vector<char> seen(size_t(picture.width) * picture.height, 0);
    std::vector<int> sizes;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (seen[size_t(y) * picture.width + x] || !passes(picture.at(x, y))) continue;
            int size = 0;
            std::vector<std::pair<int, int>> open{{x, y}};
            seen[size_t(y) * picture.width + x] = 1;
            while (!open.empty()) {
                const auto [px, py] = open.back();
                open.pop_back();
                ++size;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = px + dx, ny = py + dy;
                    if (nx < x0 || nx >= x1 || ny < y0 || ny >= y1) continue;
                    char& mark = seen[size_t(ny) * picture.width + nx];
                    if (mark || !passes(picture.at(nx, ny))) continue;
                    mark = 1;
                    open.emplace_back(nx, ny);
                }
            }
            sizes.push_back(size);
        }
    return sizes;
}

TEST_F(LooksTest, TheFinishConfettiIsManySmallPiecesOfSeveralColours) {
    HeadlessTwin twin(dir_ / "twin.db", 0, true);
    // Play on to a second after the confetti starts.
    int frames = 0;
    const ParticleSystem* confetti = nullptr;
    for (; frames < 3000 && !confetti; ++frames) {
        twin.play(1);
        for (const game::FinishGate* gate : twin.engine().findAll<game::FinishGate>())
            if (gate->finish_VFX && gate->finish_VFX->activeInHierarchy())
                confetti = gate->finish_VFX->getComponent<ParticleSystem>();
    }
    ASSERT_TRUE(confetti) << "the autopilot reaches the finish";
    // Before the autopilot goes on to the next level.
    frames += 20;
    const Picture picture = shotAt(frames, 0);
    if (picture.rgb.empty()) GTEST_SKIP() << "nothing draws off screen here";
    // Under the complete panel's shade; the top quarter holds sky, sea and the gate's banner.
    const Rect top{0, picture.height * 0.75f, float(picture.width), picture.height * 0.25f};
    const auto hue = [](const Color& c, float r, float g, float b) {
        const float most = std::max({c.r, c.g, c.b}), least = std::min({c.r, c.g, c.b});
        if (most - least < 0.15f) return false;
        const float n = 1.0f / (most - least);
        return std::abs((c.r - least) * n - r) < 0.3f && std::abs((c.g - least) * n - g) < 0.3f &&
               std::abs((c.b - least) * n - b) < 0.3f;
    };
    const std::vector<std::pair<const char*, std::function<bool(const Color&)>>> colours = {
        {"magenta", [&](const Color& c) { return hue(c, 0.95f, 0, 1); }},
        {"green", [&](const Color& c) { return hue(c, 0, 1, 0.08f); }},
        {"red", [&](const Color& c) { return hue(c, 1, 0, 0.07f); }},
    };
    int pieces = 0;
    for (const auto& [name, passes] : colours) {
        std::vector<int> found = blobs(picture, top, passes);
        std::erase_if(found, [](int size) { return size < 4; });  // edges blended with the sky
        EXPECT_GE(found.size(), 3u) << name;
        for (int size : found)
            EXPECT_LT(size, 600) << name << ": a piece, not a sheet";
        pieces += int(found.size());
    }
    EXPECT_GE(pieces, 15);
}

TEST_F(LooksTest, TheCrowdRunsBelowTheCarOnTheScreenNeverOverIt) {
    // The frame a second after the crowd is at its largest, still on the way to the finish.
    size_t largest = 0;
    int largestAt = 0;
    {
        HeadlessTwin twin(dir_ / "twin.db", 0, true);
        for (int frame = 1; frame <= 1600; ++frame) {
            twin.play(1);
            const game::GirlsContainer* crowd = game::GirlsContainer::Instance();
            if (crowd && crowd->girlsList.size() > largest) {
                largest = crowd->girlsList.size();
                largestAt = frame;
            }
        }
    }
    ASSERT_GE(largest, 4u) << "the autopilot gathers a crowd";
    HeadlessTwin at(dir_ / "at.db", 0, true);
    const int frames = std::min(largestAt + 60, 1600);
    at.play(frames);
    const Camera* camera = Camera::main(at.engine());
    ASSERT_TRUE(camera);
    const Transform& car = game::GameManager::Instance()->playerController->transform();
    // The car's lowest point on the screen: its rear bumper at the road.
    const float carBottom = camera->worldToScreenPoint(car.position() - car.forward() * 2.3f - Vector3{0, 0.95f, 0}).y;
    const float carTop = camera->worldToScreenPoint(car.position() + Vector3{0, 0.5f, 0}).y;
    ASSERT_GT(carTop, carBottom);
    int counted = 0;
    ASSERT_TRUE(game::GirlsContainer::Instance());
    for (const Ref<SceneObject>& girl : game::GirlsContainer::Instance()->girlsList) {
        if (!girl || !girl->activeInHierarchy()) continue;
        const Vector3 head = girl->transform().position() + Vector3{0, 1.2f, 0};
        const Vector3 onScreen = camera->worldToScreenPoint(head);
        EXPECT_LT(onScreen.y, carBottom) << girl->name() << " stands over the car on the screen";
        const Vector3 feet = camera->worldToScreenPoint(Vector3{head.x, 0.0f, head.z});
        EXPECT_GT(feet.y, 0.0f) << girl->name() << " runs out of the picture's bottom";
        ++counted;
    }
    EXPECT_GE(counted, 4);

    const Picture picture = shotAt(frames, 0);
    if (picture.rgb.empty()) GTEST_SKIP() << "nothing draws off screen here";
    const std::map<std::string, Color> colours = materialColours();
    const auto dress = [&](const Color& pixel) {
        return shadeOf(pixel, colours.at("M_Dress_Blue")) || shadeOf(pixel, colours.at("M_Dress_Green"));
    };
    const Rect below{0, 0, float(picture.width), carBottom};
    const Rect beside{0, carBottom, float(picture.width), carTop - carBottom};
    EXPECT_GT(picture.share(below, dress), 0.01) << "the crowd shows below the car";
    const Vector3 centre = camera->worldToScreenPoint(car.position());
    const Rect carBox{centre.x - 60, carBottom, 120, carTop - carBottom};
    EXPECT_LT(picture.share(carBox, dress), picture.share(beside, dress) + 0.35)
        << "only the seated girls' dresses show on the car";
}

} // namespace
} // namespace seaside

#endif // SEASIDE_WINDOW
