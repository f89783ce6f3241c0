// One run of `seaside play`: the engine with the build loaded, who plays it (the autopilot, a
// replay), the recording of its input, when it ends and its report. The headless and the windowed
// runner drive its frames.
#pragma once

#include "app/autopilot.h"
#include "app/dump.h"
#include "app/level_tally.h"
#include "app/recorder.h"
#include "app/replay.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace seaside {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// A stored preference set before the first frame (--set-pref KEY=VALUE).
struct PrefSetting {
    enum class Kind { Integer, Float, Text };
    std::string key;
    Kind kind = Kind::Text;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string textValue;
};

// "KEY=VALUE": the value typed by an `int:`, `float:` or `text:` prefix, or else inferred (an
// integer, then a finite number, else text). False with the error.
bool parsePrefSetting(const std::string& text, PrefSetting& setting, std::string& error);

struct PlayOptions {
    std::filesystem::path build;
    std::filesystem::path sceneFile; // a scene played with the build around it (`build`); it starts there
    std::optional<float> seconds; // real seconds of the simulated clock
    std::optional<int64_t> frames;
    std::string scene = "0";      // the first scene: a build index or a scene name (--scene)
    uint64_t seed = 0;
    std::optional<ScreenSize> screen; // --screen or the replay's; otherwise the runner's default
    std::filesystem::path prefs;      // empty: the user's default store
    std::filesystem::path report;     // empty: no report
    std::filesystem::path screenshot; // empty: none (windowed runs only)
    std::filesystem::path record;     // empty: no recording
    std::optional<Replay> replay;     // input to inject (--input)
    bool autopilot = false;           // the autopilot plays; never with a replay
    uint32_t dump = 0;                // DumpSection bits of the report (--dump)
    std::vector<DumpMoment> dumpAt;   // snapshots of the report (--dump-at)
    std::vector<PrefSetting> setPrefs; // stored before the first scene loads (--set-pref)
    bool loop = false;          // headless: until interrupted, paced to the wall clock (--loop)
    bool watch = false;         // headless loops: hot reload of changed content (--watch)
    bool reloadResets = false;  // hot reloads set the variables back to their files' values
    bool inspector = false;     // windowed: the inspector is open from the start (--inspector)
    std::vector<std::string> overlays; // windowed: the inspector's overlays shown from the start (--overlay)
};

class PlaySession {
public:
    explicit PlaySession(const PlayOptions& options);

    Engine& engine() { return engine_; }
    // The build's folder, once started.
    const std::filesystem::path& contentRoot() const { return content_.root(); }
    // The recording, while recording.
    SessionRecorder* recorder() { return recorder_.get(); }

    // Loads the build for a screen of this size, starts the recording and loads the first scene.
    // False, after saying why on standard error, when nothing can be played.
    bool start(ScreenSize screen);
    // Until the frame count or the time is reached (whichever comes first; 10 s when neither is
    // given, or with a replay until its last event), unless `untilClosed`: then only a frame count
    // or a time given ends it. Never when the first scene failed to load.
    bool running(bool untilClosed = false) const;
    // Around each frame: the replay's and the autopilot's input before it; the replay's hash
    // checks, the recording's checkpoints, the snapshots due and a progress line per simulated
    // minute after it.
    void beforeFrame();
    void afterFrame();

    // Closes the recording, writes the report and prints the summary. The exit status: 0 on
    // success, 1 when the content or the run failed (a replay that diverged included) or an output
    // could not be written.
    int finish(double realSeconds);

private:
    const PlayOptions& options_;
    Engine engine_;
    Content content_;
    std::optional<ReplayPlayer> replay_;
    std::optional<Autopilot> autopilot_;
    std::unique_ptr<SessionRecorder> recorder_;
    std::optional<RunLog> log_;        // with the log section or snapshots
    LevelTally levels_;
    std::vector<bool> snapshotTaken_;  // per --dump-at moment
    nlohmann::json snapshots_ = nlohmann::json::array();
    std::optional<int64_t> frames_;
    std::optional<double> endTime_;
    bool loaded_ = false;

    void takeSnapshots();
    // The build index --scene or the scene file names; nullopt after saying why.
    std::optional<int> firstScene() const;
};

} // namespace seaside
