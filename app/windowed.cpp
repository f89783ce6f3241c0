/*
 * Plays a session in a window, one game frame per turn of a loop, and sleeps between turns so that
 * game time keeps pace with the wall clock. Input events from the window are turned into replay
 * events and passed to the session's recorder, if it has one. Each turn handles the window's
 * events, hands the game frame to the workbench, presents the picture with the overlay, and then
 * waits. After the loop come the screenshot and the session's exit status. If no window opens, the
 * same options go to the headless runner.
 */
#include "app/windowed.h"

#include "app/headless.h"
#include "app/workbench/workbench.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/window/sdl_audio.h"
#include "platform/window/window.h"

#include <imgui.h>

#include <chrono>
#include <iostream>
#include <thread>

namespace seaside {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Pointer events carry a position only and axis events a name and value only; the fields not named
// keep their defaults.
ReplayEvent replayEvent(const WindowInputEvent& input) {
    switch (input.kind) {
    case WindowInputEvent::Kind::Down:
        return {.kind = ReplayEvent::Kind::Down, .position = input.position};
    case WindowInputEvent::Kind::Move:
        return {.kind = ReplayEvent::Kind::Move, .position = input.position};
    case WindowInputEvent::Kind::Up:
        return {.kind = ReplayEvent::Kind::Up, .position = input.position};
    case WindowInputEvent::Kind::Axis:
        return {.kind = ReplayEvent::Kind::Axis, .name = input.axis, .value = input.value};
    }
    // Reached only by a kind without a case above, since each case returns.
    return {.kind = ReplayEvent::Kind::Axis, .name = input.axis, .value = input.value};
}

// F1: the frame time, the navigation mesh's tiles, the level's state and the car's seats.
void drawOverlay(Engine& engine, double frameSeconds, const PlayControls& controls) {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    // With NoInputs the mouse passes through the overlay, so it never takes a click meant for the
    // game.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("Seaside overlay", nullptr, flags)) {
        const Time& time = engine.time();
        ImGui::Text("frame %lld  %.1f ms (target %.1f ms)%s", static_cast<long long>(time.frameCount),
                    frameSeconds * 1000.0, time.headlessFrameDelta() * 1000.0, controls.paused() ? "  paused" : "");
        Navigation& navigation = engine.navigation();
        if (navigation.hasMesh())
            ImGui::Text("navigation: %d tile(s)%s", navigation.tileCount(),
                        navigation.meshFromBakedFile() ? ", baked" : "");
        const game::GameManager* level = game::GameManager::Instance();
        if (!level) {
            ImGui::TextUnformatted("no level");
        } else {
            ImGui::Text("state %s", game::GameManager::stateName(level->currentGameState));
            if (const game::PlayerController* car = level->playerController.get()) {
                // Runs over the seats, not the list, so a seat past the end of collectedGirls
                // shows as empty. Seats print from 1 while activate_index counts from 0: index 0
                // puts the ">" at "seat 1".
                for (int32_t seat = 0; seat < game::PlayerController::kSeatCount; ++seat) {
                    const SceneObject* girl = static_cast<size_t>(seat) < car->collectedGirls.size()
                                                  ? car->collectedGirls[seat].get()
                                                  : nullptr;
                    ImGui::Text("%s seat %d: %s", seat == car->activate_index ? ">" : " ", seat + 1,
                                girl ? girl->name().c_str() : "empty");
                }
            }
        }
    }
    // ImGui wants End after every Begin, even one that returned false, so it stands outside the
    // if.
    ImGui::End();
}

int playInWindow(PlaySession& session, Window& window, const PlayOptions& options) {
    const ScreenSize drawable{window.drawableWidth(), window.drawableHeight()};
    // A different size only warns; the replay is still played.
    if (options.replay &&
        (drawable.width != options.replay->screenWidth || drawable.height != options.replay->screenHeight))
        std::cerr << "seaside: the window is " << drawable.width << 'x' << drawable.height
                  << ", the replay's screen " << options.replay->screenWidth << 'x'
                  << options.replay->screenHeight << "; it may diverge\n";
    // Opened first, so its line about the device found is not counted in the run's log.
    SdlAudioOutput sound(session.engine().audio());
    if (!session.start(drawable)) return 1;
    if (SessionRecorder* recorder = session.recorder())
        window.setInputListener(
            [recorder](const WindowInputEvent& input) { recorder->record(replayEvent(input)); });

    Engine& engine = session.engine();
    Workbench bench(session, window, options);
    const PlayControls& controls = bench.controls();

    double realSeconds = 0;
    double frameSeconds = 0; // the last frame's, shown in the overlay
    Clock::time_point frameStart = Clock::now();
    Clock::time_point deadline = frameStart;
    while (session.running(/*untilClosed=*/true) && window.pollEvents()) {
        // The frame goes in as a callback, so running it is left to the workbench. Sound is fed
        // after the engine's frame, so it follows what that frame did.
        bench.turn([&] {
            session.beforeFrame();
            engine.frame();
            sound.feed();
            session.afterFrame();
        });
        window.present([&] { drawOverlay(engine, frameSeconds, controls); });

        // Each frame is one frame length of game time: wait for the wall clock to catch up, and
        // when the machine falls behind, go on from now instead of hurrying to make it up. The
        // workbench's speed stretches the wait, never the game time.
        const auto frameLength = std::chrono::duration_cast<Clock::duration>(
            Seconds(engine.time().headlessFrameDelta() / controls.speed()));
        // Counted from the last deadline, not from now, so one late wake-up shortens the next wait
        // instead of adding up. At a 20 ms frame and speed 0.5 the deadline moves by 40 ms.
        deadline += frameLength;
        const Clock::time_point now = Clock::now();
        // Lateness of up to one frame length keeps its deadline and is made up by shorter waits.
        // With 20 ms frames, 15 ms late is caught up, while 50 ms late starts afresh from now.
        if (now < deadline)
            std::this_thread::sleep_until(deadline);
        else if (now - deadline > frameLength)
            deadline = now;
        // Taken after the wait, so the frame time includes the sleep, and the turns add up to
        // realSeconds without gaps.
        const Clock::time_point frameEnd = Clock::now();
        frameSeconds = Seconds(frameEnd - frameStart).count();
        realSeconds += frameSeconds;
        frameStart = frameEnd;
    }
    // The listener holds a bare pointer to the session's recorder, so it is removed before the
    // session finishes.
    window.setInputListener({});

    bool shot = true;
    if (!options.screenshot.empty()) {
        std::string error;
        shot = window.saveScreenshot(options.screenshot, error);
        if (!shot) std::cerr << "seaside: " << error << '\n';
    }
    // Runs even when the screenshot failed, so the session is still brought to its end; the
    // failure then overrides its status with 1.
    const int status = session.finish(realSeconds);
    return shot ? status : 1;
}

} // namespace

int playWindowed(const PlayOptions& options) {
    std::string error;
    {
        // The inner block destroys the session before the headless run starts. The window is
        // declared after the session whose engine it was given, so it is destroyed first.
        PlaySession session(options);
        const ScreenSize asked = options.screen.value_or(kWindowScreen);
        std::unique_ptr<Window> window =
            Window::open(session.engine(), {.width = asked.width, .height = asked.height}, error);
        if (window) return playInWindow(session, *window, options);
    }
    return playHeadlessInstead(options, "no window (" + error + ")");
}

} // namespace seaside
