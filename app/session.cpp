/*
 * Carries one run from loading to exit status. The runner calls start once, then repeats
 * beforeFrame, an engine frame and afterFrame while running says so, and ends with finish. Content
 * that cannot be used makes start return false, but a first scene that fails to load does not:
 * start still returns true with loaded_ false, running then refuses the first frame and finish
 * returns 1. The replay, autopilot, recorder and run log exist only when the options ask for them,
 * so every use tests for them first.
 */
#include "app/session.h"

#include "app/report.h"
#include "game/game_types.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/numbers.h"
#include "platform/input/input.h"
#include "platform/services/prefs.h"
#include "platform/render/texture.h"
#ifndef SEASIDE_NO_NAVIGATION
#include "platform/navigation/navigation.h"
#endif
#include "platform/render/model.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>

namespace seaside {
namespace {

// Applies only when the options, the replay and the runner leave the run without any end; see
// running.
constexpr double kDefaultSeconds = 10.0;
// A progress line per simulated minute at 60 frames per second.
constexpr int64_t kProgressFrames = 60 * 60;

// Called from the constructor's initialiser for engine_, so the layers are registered before the
// engine is constructed.
EngineConfig engineConfig(const PlayOptions& options) {
    registerEveryLayer();
    EngineConfig config;
    config.seed = options.seed;
    config.prefsPath = options.prefs;
    return config;
}

// The kind alone decides which value is stored. The other value fields may hold leftovers from
// parsePrefSetting, which tries several types on the same text.
void storePref(PreferenceStore& store, const PrefSetting& setting) {
    switch (setting.kind) {
    case PrefSetting::Kind::Integer: store.setInt(setting.key, setting.intValue); break;
    case PrefSetting::Kind::Float: store.setFloat(setting.key, setting.floatValue); break;
    case PrefSetting::Kind::Text: store.setString(setting.key, setting.textValue); break;
    }
}

// True only when the number uses up the whole text: "12" passes, "12a" stops early and fails, and
// an empty text fails. The value means nothing after false.
template <class T> bool parseWhole(const std::string& text, T& value) {
    const char* last = text.data() + text.size();
    const auto [end, status] = parseNumber(text.data(), last, value);
    return !text.empty() && status == std::errc() && end == last;
}

} // namespace

bool parsePrefSetting(const std::string& text, PrefSetting& setting, std::string& error) {
    // Splits at the first equals sign, so "a=b=c" is key "a" with value "b=c". An empty key is
    // refused, but an empty value is allowed and becomes text.
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        error = "expected KEY=VALUE, found \"" + text + "\"";
        return false;
    }
    setting.key = text.substr(0, equals);
    std::string value = text.substr(equals + 1);
    using Kind = PrefSetting::Kind;
    std::optional<Kind> named;
    // At most one prefix is removed, so "text:int:5" stores the text "int:5". This is how a value
    // that looks like a number or a prefix is kept as text.
    for (const auto& [prefix, kind] : {std::pair{"int:", Kind::Integer}, {"float:", Kind::Float}, {"text:", Kind::Text}})
        if (value.starts_with(prefix)) {
            named = kind;
            value.erase(0, std::strlen(prefix));
            break;
        }
    // Both types are tried whatever the prefix, since the inference below needs both answers. "7"
    // is both and becomes an integer, "2.5" becomes a float, and a value that is not finite counts
    // as text unless the float prefix demanded a number.
    const bool isInteger = parseWhole(value, setting.intValue);
    const bool isFloat = parseWhole(value, setting.floatValue) && std::isfinite(setting.floatValue);
    // An empty optional equals no kind, so these two refusals apply only to values with an
    // explicit prefix.
    if (named == Kind::Integer && !isInteger) {
        error = setting.key + ": \"" + value + "\" is no 32-bit integer";
        return false;
    }
    if (named == Kind::Float && !isFloat) {
        error = setting.key + ": \"" + value + "\" is no finite number";
        return false;
    }
    setting.kind = named ? *named : isInteger ? Kind::Integer : isFloat ? Kind::Float : Kind::Text;
    setting.textValue = std::move(value);
    return true;
}

// Keeps a reference to the options, not a copy, so they must outlive the session. engine_ is
// declared before content_, which is built from it.
PlaySession::PlaySession(const PlayOptions& options)
    : options_(options), engine_(engineConfig(options)), content_(engine_) {}

bool PlaySession::start(ScreenSize screen) {
    // The report counts the run's lines; the window's lines about the devices it found come before.
    Log::resetCounts();
    engine_.input().setScreenSize(screen.width, screen.height);
    if (!content_.loadBuild(options_.build, options_.sceneFile)) {
        for (const ContentIssue& issue : content_.issues())
            std::cerr << issue.text() << '\n';
        std::cerr << "seaside: " << options_.build.string() << ": " << content_.issues().size()
                  << " fault(s); nothing was played\n";
        return false;
    }
    // Baked navigation meshes are read from beside their scenes.
#ifndef SEASIDE_NO_NAVIGATION
    engine_.navigation().setContentRoot(content_.root());
#endif
    if (const size_t broken = engine_.audio().loadClips(content_.root()); broken > 0) {
        std::cerr << "seaside: " << options_.build.string() << ": " << broken
                  << " sound clip(s) cannot be read; nothing was played\n";
        return false;
    }
    // Both loaders run even if the first finds broken files, and their counts are added, so the
    // one message covers textures and models together.
    if (const size_t broken = loadTextures(engine_.assets(), content_.root()) +
                              Model::loadAll(engine_.assets(), content_.root());
        broken > 0) {
        std::cerr << "seaside: " << options_.build.string() << ": " << broken
                  << " model(s) or picture(s) cannot be read; nothing was played\n";
        return false;
    }
    const std::optional<int> first = firstScene();
    if (!first) return false;
    // The recording is opened only after the content and the scene choice have passed, so a
    // refused build never gets this far.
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
        // A replay without other limits ends at its last event. One whose last frame is 0 sets no
        // limit here, and the default duration applies.
        if (!frames_ && !endTime_ && options_.replay->lastFrame() > 0) frames_ = options_.replay->lastFrame();
    }
    if (options_.autopilot) {
        autopilot_.emplace(engine_);
        // The autopilot's input is passed to the recorder as it is made. The callback holds this
        // session's address, so the session must stay where it is.
        if (recorder_)
            autopilot_->setInputListener([this](const ReplayEvent& event) { recorder_->record(event); });
    }
    // Stored before the scene loads, so code that runs during loading already reads these values.
    for (const PrefSetting& setting : options_.setPrefs) storePref(engine_.prefs(), setting);
    if ((options_.dump & DumpLog) || !options_.dumpAt.empty()) log_.emplace();
    snapshotTaken_.assign(options_.dumpAt.size(), false);
    loaded_ = engine_.loadSceneNow(*first);
    if (loaded_) {
        // Observed once before any frame, so the tally knows the starting scene and a snapshot due
        // at the very start is not missed.
        levels_.observe(engine_);
        takeSnapshots();
    }
    return true;
}

std::optional<int> PlaySession::firstScene() const {
    const int count = engine_.sceneCount();
    if (!options_.sceneFile.empty()) {
        // The scene file is one of the build's, listed or added after its own.
        const std::filesystem::path file = std::filesystem::weakly_canonical(options_.sceneFile);
        // Both paths are canonicalised before comparing, so relative spellings and symbolic links
        // to the same file match.
        for (int i = 0; i < count; ++i)
            if (std::filesystem::weakly_canonical(content_.root() / engine_.buildScene(i).path) == file) return i;
        // No listed scene matched, so the file was added behind the build's own scenes and is the
        // last one.
        return count - 1;
    }
    const std::string& wanted = options_.scene;
    int index = 0;
    const char* last = wanted.data() + wanted.size();
    // Text that is a whole integer is always an index: "-1" is reported as out of range, and a
    // scene named "3" cannot be picked by name. "2nd" is not all digits and is looked up as a
    // name.
    if (const auto [end, status] = std::from_chars(wanted.data(), last, index); status == std::errc() && end == last) {
        if (index >= 0 && index < count) return index;
        std::cerr << "seaside: --scene " << wanted << " is outside the build's scenes 0.." << count - 1 << '\n';
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        if (engine_.buildScene(i).name == wanted) return i;
        names.push_back(engine_.buildScene(i).name);
    }
    std::cerr << "seaside: --scene " << wanted << ": the build has no scene of that name (its scenes:";
    for (const std::string& name : names) std::cerr << ' ' << name;
    std::cerr << ")\n";
    return std::nullopt;
}

void PlaySession::takeSnapshots() {
    const Time& time = engine_.time();
    if (log_) log_->stamp(time);
    for (size_t i = 0; i < options_.dumpAt.size(); ++i) {
        const DumpMoment& moment = options_.dumpAt[i];
        if (snapshotTaken_[i]) continue;
        // Game time may step over the wanted moment, so reaching it is enough, and the small
        // tolerance keeps rounding from delaying it by a frame. A frame number must match exactly,
        // which works because this runs after each frame. The flag in snapshotTaken_ stops a
        // passed time from being taken again.
        const bool due = moment.gameTime ? time.time >= moment.seconds - 1e-9 : time.frameCount == moment.frame;
        if (!due) continue;
        snapshotTaken_[i] = true;
        snapshots_.push_back(snapshotJson(engine_, moment.text, options_.dump, log_ ? &*log_ : nullptr));
    }
}

bool PlaySession::running(bool untilClosed) const {
    const Time& time = engine_.time();
    if (!loaded_ || (frames_ && time.frameCount >= *frames_)) return false;
    // An explicit time wins. Otherwise a frame limit or untilClosed removes the time limit, and
    // only a run with neither gets the default. The frame limit was already tested above, so with
    // both given the earlier one ends the run.
    const double end = endTime_                 ? *endTime_
                       : frames_ || untilClosed ? std::numeric_limits<double>::infinity()
                                                : kDefaultSeconds;
    return time.unscaledTime < end - 1e-9;
}

// Must run before the engine's frame, so that the frame sees the input injected here.
void PlaySession::beforeFrame() {
    if (replay_) replay_->injectEvents();
    if (autopilot_) autopilot_->beforeFrame();
}

void PlaySession::afterFrame() {
    if (replay_) replay_->checkHashes();
    if (recorder_) recorder_->afterFrame();
    // The tally is brought up to date before the progress line below prints it, so the line
    // includes this frame.
    levels_.observe(engine_);
    takeSnapshots();
    const Time& time = engine_.time();
    if (time.frameCount % kProgressFrames == 0)
        std::cerr << "seaside: " << time.frameCount << " frames, " << time.unscaledTime << " s simulated: "
                  << levels_.text() << '\n';
}

int PlaySession::finish(double realSeconds) {
    // A failed recording is remembered but does not stop the report and summary; it only changes
    // the exit status at the end.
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
                                                      .realSeconds = realSeconds,
                                                      .dump = options_.dump,
                                                      .log = log_ ? &*log_ : nullptr,
                                                      .snapshots = options_.dumpAt.empty() ? nullptr : &snapshots_,
                                                      .levels = &levels_});
    // No report path counts as written. After a failed write the summary gets an empty path, so it
    // does not name a report that is not there.
    const bool reportWritten = options_.report.empty() || writeReport(options_.report, report);
    printSummary(engine_, report, levels_, reportWritten ? options_.report : std::filesystem::path());
    written = written && reportWritten;
    // A replay that no longer reproduces its run is a failed run.
    const bool reproduced = !replay_ || !replay_->firstDivergentFrame();
    return loaded_ && reproduced && written ? 0 : 1;
}

} // namespace seaside
