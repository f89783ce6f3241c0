/*
 * Drives a PlaySession frame by frame without a visible window and returns the exit status. The
 * picture's window is opened before the session starts, then come hot reload and the signal
 * handlers, then the loop of beforeFrame, frame and afterFrame. Without `loop` the frames run back
 * to back; with it they are held to the game's pace. At the end the picture is saved first and the
 * session finished after it.
 */
#include "app/headless.h"

#include "app/final_frame.h"
#include "app/workbench/hot_reload.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>
#include <thread>

namespace seaside {
namespace {

using Clock = std::chrono::steady_clock;

// The one thing the signal handler touches. A volatile sig_atomic_t may be written from a handler,
// and the loop reads it before each frame.
volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) { interrupted = 1; }

// A loop ends on Ctrl-C or SIGTERM as at its end: the report is written.
struct InterruptHandlers {
    // The earlier handlers are kept and put back on destruction, so Ctrl-C acts as before once the
    // run is over.
    void (*oldInt)(int) = std::signal(SIGINT, onInterrupt);
    void (*oldTerm)(int) = std::signal(SIGTERM, onInterrupt);
    ~InterruptHandlers() {
        std::signal(SIGINT, oldInt);
        std::signal(SIGTERM, oldTerm);
    }
};

} // namespace

int playHeadless(const PlayOptions& options) {
    PlaySession session(options);
    const ScreenSize screen = options.screen.value_or(kHeadlessScreen);
    std::unique_ptr<FinalFrame> picture;
    if (!options.screenshot.empty()) {
        std::string error;
        picture = FinalFrame::open(session.engine(), screen, error);
        if (!picture) {
            std::cerr << "seaside: --screenshot cannot draw here (" << error << "); nothing was played\n";
            return 1;
        }
    }
    if (!session.start(screen)) return 1;

    std::optional<HotReload> reload;
    if (options.watch) {
        reload.emplace(session.engine(), options.build, session.contentRoot());
        reload->resetVariables = options.reloadResets;
        reload->scene = options.sceneFile;
        std::string error;
        if (!reload->watch(error)) {
            std::cerr << "seaside: --watch: " << error << '\n';
            return 1;
        }
        std::cerr << "seaside: watching " << session.contentRoot().string() << '\n';
    }
    std::optional<InterruptHandlers> handlers;
    if (options.loop) {
        // Cleared before the handlers go in, so a signal caught by an earlier loop cannot end this
        // one.
        interrupted = 0;
        handlers.emplace();
    }

    const auto started = Clock::now();
    Clock::time_point deadline = started;
    while (session.running(/*untilClosed=*/options.loop) && !interrupted) {
        session.beforeFrame();
        session.engine().frame();
        session.afterFrame();
        if (reload) reload->poll();
        if (!options.loop) continue;
        // A loop keeps the game's pace, so a person can watch it change.
        deadline += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(session.engine().time().headlessFrameDelta()));
        // Deadlines add up from the start, so small sleeping errors do not pile up. A late frame
        // moves the deadline to now: after a 100 ms stall the loop goes on at its normal pace and
        // does not rush through the missed frames.
        const Clock::time_point now = Clock::now();
        if (now < deadline) std::this_thread::sleep_until(deadline);
        else deadline = now;
    }
    const double realSeconds = std::chrono::duration<double>(Clock::now() - started).count();

    std::string error;
    const bool drawn = !picture || picture->save(options.screenshot, error);
    if (!drawn) std::cerr << "seaside: " << error << '\n';
    // Runs even when the picture failed; that failure only turns the exit status into 1.
    const int status = session.finish(realSeconds);
    return drawn ? status : 1;
}

int playHeadlessInstead(const PlayOptions& options, const std::string& reason) {
    PlayOptions headless = options;
    headless.autopilot = options.autopilot || !options.replay;
    std::cerr << "seaside: " << reason << "; playing headless "
              << (headless.autopilot ? "with the autopilot" : "from the replay") << '\n';
    return playHeadless(headless);
}

} // namespace seaside
