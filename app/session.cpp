#include "app/session.h"

#include "app/report.h"
#include "game/game_types.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/model.h"
#include "platform/ui/picture.h"

#include <iostream>
#include <limits>

namespace seaside {
namespace {

constexpr double kDefaultSeconds = 10.0;
// A progress line per simulated minute at 60 frames per second.
constexpr int64_t kProgressFrames = 60 * 60;

EngineConfig engineConfig(const PlayOptions& options) {
    registerEveryLayer();
    EngineConfig config;
    config.seed = options.seed;
    config.prefsPath = options.prefs;
    return config;
}

} // namespace

PlaySession::PlaySession(const PlayOptions& options)
    : options_(options), engine_(engineConfig(options)), content_(engine_) {}

bool PlaySession::start(ScreenSize screen) {
    // The report counts the run's lines; the window's lines about the devices it found come before.
    Log::resetCounts();
    engine_.input().setScreenSize(screen.width, screen.height);
    if (!content_.loadBuild(options_.build)) {
        for (const ContentIssue& issue : content_.issues())
            std::cerr << issue.text() << '\n';
        std::cerr << "seaside: " << options_.build.string() << ": " << content_.issues().size()
                  << " fault(s); nothing was played\n";
        return false;
    }
    if (const size_t broken = engine_.audio().loadClips(content_.root()); broken > 0) {
        std::cerr << "seaside: " << options_.build.string() << ": " << broken
                  << " sound clip(s) cannot be read; nothing was played\n";
        return false;
    }
    if (const size_t broken = Model::loadAll(engine_.assets(), content_.root()) +
                              Picture::loadAll(engine_.assets(), content_.root());
        broken > 0) {
        std::cerr << "seaside: " << options_.build.string() << ": " << broken
                  << " model(s) or picture(s) cannot be read; nothing was played\n";
        return false;
    }
    if (options_.scene < 0 || options_.scene >= engine_.sceneCount()) {
        std::cerr << "seaside: --scene " << options_.scene << " is outside the build's scenes 0.."
                  << engine_.sceneCount() - 1 << '\n';
        return false;
    }
    if (!options_.record.empty()) {
        std::string error;
        recorder_ =
            SessionRecorder::open(options_.record, engine_, options_.seed, options_.build.string(), error);
        if (!recorder_) {
            std::cerr << "seaside: " << error << "; nothing was played\n";
            return false;
        }
    }

    frames_ = options_.frames;
    endTime_ = options_.seconds;
    if (options_.replay) {
        replay_.emplace(engine_, *options_.replay);
        if (!frames_ && !endTime_ && options_.replay->lastFrame() > 0) frames_ = options_.replay->lastFrame();
    }
    if (options_.autopilot) {
        autopilot_.emplace(engine_);
        if (recorder_)
            autopilot_->setInputListener([this](const ReplayEvent& event) { recorder_->record(event); });
    }
    loaded_ = engine_.loadSceneNow(options_.scene);
    return true;
}

bool PlaySession::running(bool untilClosed) const {
    const Time& time = engine_.time();
    if (!loaded_ || (frames_ && time.frameCount >= *frames_)) return false;
    const double end = endTime_                 ? *endTime_
                       : frames_ || untilClosed ? std::numeric_limits<double>::infinity()
                                                : kDefaultSeconds;
    return time.unscaledTime < end - 1e-9;
}

void PlaySession::beforeFrame() {
    if (replay_) replay_->injectEvents();
    if (autopilot_) autopilot_->beforeFrame();
}

void PlaySession::afterFrame() {
    if (replay_) replay_->checkHashes();
    if (recorder_) recorder_->afterFrame();
    const Time& time = engine_.time();
    if (time.frameCount % kProgressFrames == 0)
        std::cerr << "seaside: " << time.frameCount << " frames, " << time.unscaledTime << " s simulated\n";
}

int PlaySession::finish(double realSeconds) {
    bool written = true;
    if (recorder_) {
        std::string error;
        if (!recorder_->finish(error)) {
            std::cerr << "seaside: " << error << '\n';
            written = false;
        }
    }
    const nlohmann::json report = runReport(engine_, {.build = options_.build.string(),
                                                      .seed = options_.seed,
                                                      .autopilot = autopilot_.has_value(),
                                                      .replay = replay_ ? &*replay_ : nullptr,
                                                      .realSeconds = realSeconds});
    printSummary(engine_, report);
    if (!options_.report.empty() && !writeReport(options_.report, report)) written = false;
    // A replay that no longer reproduces its run is a failed run.
    const bool reproduced = !replay_ || !replay_->firstDivergentFrame();
    return loaded_ && reproduced && written ? 0 : 1;
}

} // namespace seaside
