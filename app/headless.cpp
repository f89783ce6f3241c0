#include "app/headless.h"

#include "app/autopilot.h"
#include "game/flow/GameManager.h"
#include "game/flow/UiController.h"

#include "game/game_types.h"
#include "platform/analytics.h"
#include "platform/content.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui_text.h"
#include "platform/world_hash.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <iostream>
#include <limits>

namespace seaside {
namespace {

constexpr double kDefaultSeconds = 10.0;
// A progress line per simulated minute at 60 frames per second.
constexpr int64_t kProgressFrames = 60 * 60;

nlohmann::json prefsJson(PreferenceStore& store) {
    nlohmann::json prefs = nlohmann::json::object();
    for (const PreferenceStore::Entry& entry : store.entries()) {
        switch (entry.kind) {
        case PreferenceStore::Kind::Integer: prefs[entry.key] = entry.intValue; break;
        case PreferenceStore::Kind::Float: prefs[entry.key] = entry.floatValue; break;
        case PreferenceStore::Kind::Text: prefs[entry.key] = entry.textValue; break;
        }
    }
    return prefs;
}

nlohmann::json analyticsJson(const Analytics& analytics) {
    nlohmann::json reports = nlohmann::json::array();
    for (const AnalyticsReport& report : analytics.reports())
        reports.push_back(nlohmann::json::parse(Analytics::jsonLine(report)));
    return reports;
}

nlohmann::json hapticsJson(const Haptics& haptics) {
    nlohmann::json counts = nlohmann::json::object();
    for (size_t kind = 1; kind < kHapticKindCount; ++kind)
        counts[kHapticKindNames[kind]] = haptics.count(static_cast<HapticKind>(kind));
    return counts;
}

// The level's state and caption; null without a game manager or a caption.
void addGameJson(nlohmann::json& report) {
    const game::GameManager* level = game::GameManager::Instance();
    report["gameState"] = level ? nlohmann::json(game::GameManager::stateName(level->currentGameState)) : nlohmann::json();
    const game::UiController* ui = game::UiController::Instance();
    const Text* caption = ui ? ui->display_text.get() : nullptr;
    report["caption"] = caption ? nlohmann::json(caption->text) : nlohmann::json();
}

nlohmann::json reportJson(Engine& engine, const PlayOptions& options, const ReplayPlayer* replay, double realSeconds) {
    nlohmann::json report;
    report["build"] = options.build.string();
    report["seed"] = options.seed;
    report["screen"] = {{"width", engine.input().screenWidth()}, {"height", engine.input().screenHeight()}};
    report["frames"] = engine.time().frameCount;
    report["simulatedSeconds"] = engine.time().unscaledTime;
    report["gameSeconds"] = engine.time().time;
    report["realSeconds"] = realSeconds;
    Scene* active = engine.activeScene();
    report["activeScene"] = {{"index", engine.activeSceneIndex()}, {"name", active ? active->name : ""}};
    report["scenesLoaded"] = engine.scenesLoaded();
    report["log"] = {{"info", Log::infoCount()}, {"error", Log::errorCount()}};
    report["prefs"] = prefsJson(engine.prefs());
    report["worldHash"] = worldHashText(worldHash(engine));
    addGameJson(report);
    report["analytics"] = analyticsJson(engine.analytics());
    report["haptics"] = hapticsJson(engine.haptics());
    report["autopilot"] = options.autopilot;
    if (replay) {
        const std::optional<int64_t> divergent = replay->firstDivergentFrame();
        report["replay"] = {{"events", replay->eventsInjected()},
                            {"hashChecks", replay->hashChecks()},
                            {"firstDivergentFrame", divergent ? nlohmann::json(*divergent) : nlohmann::json()}};
    }
    return report;
}

bool writeReport(const std::filesystem::path& file, const nlohmann::json& report) {
    std::ofstream out(file);
    out << report.dump(2) << '\n';
    out.close();
    if (!out) {
        std::cerr << "seaside: cannot write the report " << file << '\n';
        return false;
    }
    return true;
}

} // namespace

int playHeadless(const PlayOptions& options) {
    registerGameTypes();
    Log::resetCounts();

    EngineConfig config;
    config.seed = options.seed;
    config.prefsPath = options.prefs;
    Engine engine(config);
    engine.input().setScreenSize(options.screenWidth, options.screenHeight);

    Content content(engine);
    if (!content.loadBuild(options.build)) {
        for (const ContentIssue& issue : content.issues()) std::cerr << issue.text() << '\n';
        std::cerr << "seaside: " << options.build.string() << ": " << content.issues().size()
                  << " fault(s); nothing was played\n";
        return 1;
    }
    if (options.scene < 0 || options.scene >= engine.sceneCount()) {
        std::cerr << "seaside: --scene " << options.scene << " is outside the build's scenes 0.."
                  << engine.sceneCount() - 1 << '\n';
        return 1;
    }

    std::optional<ReplayPlayer> replay;
    std::optional<int64_t> frames = options.frames;
    if (options.replay) {
        replay.emplace(engine, *options.replay);
        if (!frames && !options.seconds && options.replay->lastFrame() > 0) frames = options.replay->lastFrame();
    }

    std::optional<Autopilot> autopilot;
    if (options.autopilot) autopilot.emplace(engine);

    const auto started = std::chrono::steady_clock::now();
    bool loaded = engine.loadSceneNow(options.scene);
    const double endTime = options.seconds ? *options.seconds
                           : frames        ? std::numeric_limits<double>::infinity()
                                           : kDefaultSeconds;
    const Time& time = engine.time();
    while (loaded && time.unscaledTime < endTime - 1e-9 && (!frames || time.frameCount < *frames)) {
        if (replay) replay->injectEvents();
        if (autopilot) autopilot->beforeFrame();
        engine.frame();
        if (replay) replay->checkHashes();
        if (time.frameCount % kProgressFrames == 0)
            std::cerr << "seaside: " << time.frameCount << " frames, " << time.unscaledTime << " s simulated\n";
    }
    const double realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const nlohmann::json report = reportJson(engine, options, replay ? &*replay : nullptr, realSeconds);
    std::cerr << "seaside: played " << report["frames"] << " frames (" << engine.time().unscaledTime
              << " s simulated) in " << realSeconds << " s; active scene " << engine.activeSceneIndex() << " '"
              << report["activeScene"]["name"].get<std::string>() << "'; log " << Log::infoCount() << " info, "
              << Log::errorCount() << " error\n";
    if (!options.report.empty() && !writeReport(options.report, report)) return 1;
    // A replay that no longer reproduces its run is a failed run.
    const bool reproduced = !replay || !replay->firstDivergentFrame();
    return loaded && reproduced ? 0 : 1;
}

} // namespace seaside
