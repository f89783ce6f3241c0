/*
 * Turns the engine's state into JSON: each helper converts one service or record, and runReport
 * and snapshotJson file the results under fixed keys. Both go through the same helpers for log
 * counts, preferences, dropped records, game state and dump sections, so those parts look alike in
 * a snapshot and in the final report. Values are read at the moment of the call and nothing is
 * kept between calls. printSummary reads some of its figures back out of the finished report, so
 * runReport has to come first; writeReport puts the same object on disk.
 */
#include "app/report.h"

#include "app/dump.h"
#include "app/level_tally.h"
#include "app/replay.h"
#include "game/flow/GameManager.h"
#include "game/flow/UiController.h"
#include "game/player/PlayerController.h"
#include "platform/services/analytics.h"
#include "platform/services/animator.h"
#include "platform/core/engine.h"
#include "platform/audio/audio.h"
#include "platform/services/haptics.h"
#include "platform/input/input.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/ui/text.h"
#include "platform/core/world_hash.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>

namespace seaside {
namespace {

// Starts from an explicit object so that an empty store gives {} and not null. The entry's kind
// decides which of its three value fields is read, which keeps the number or string type in the
// JSON.
nlohmann::json prefsJson(PreferenceStore& store) {
    nlohmann::json prefs = nlohmann::json::object();
    for (const PreferenceStore::Entry& entry : store.entries()) {
        switch (entry.kind) {
        case PreferenceStore::Kind::Integer:
            prefs[entry.key] = entry.intValue;
            break;
        case PreferenceStore::Kind::Float:
            prefs[entry.key] = entry.floatValue;
            break;
        case PreferenceStore::Kind::Text:
            prefs[entry.key] = entry.textValue;
            break;
        }
    }
    return prefs;
}

// Each report goes through its one-line text form and is parsed back, so the array elements have
// exactly the fields jsonLine writes. Text that is not valid JSON would throw out of here, as
// nothing catches it.
nlohmann::json analyticsJson(const Analytics& analytics) {
    nlohmann::json reports = nlohmann::json::array();
    for (const AnalyticsReport& report : analytics.reports())
        reports.push_back(nlohmann::json::parse(Analytics::jsonLine(report)));
    return reports;
}

nlohmann::json soundsJson(const Audio& audio) {
    nlohmann::json sounds = nlohmann::json::object();
    // The inner braces are key and value pairs, which the library reads as an object. A clip
    // absent from the counts gets no key at all, so a reader must not expect a zero.
    for (const auto& [clip, count] : audio.counts()) sounds[clip] = {{"plays", count.plays}, {"stops", count.stops}};
    return sounds;
}

nlohmann::json hapticsJson(const Haptics& haptics) {
    nlohmann::json counts = nlohmann::json::object();
    // Starts at 1, so kind 0 is left out of the report; the feedback loop below starts at 0 and
    // reports every kind. The name table is indexed by the same number as the enum.
    for (size_t kind = 1; kind < kHapticKindCount; ++kind)
        counts[kHapticKindNames[kind]] = haptics.count(static_cast<HapticKind>(kind));
    return counts;
}

// The haptic plugin's feedback calls by kind, beside the package's pulses.
nlohmann::json hapticFeedbackJson(const Haptics& haptics) {
    nlohmann::json counts = nlohmann::json::object();
    for (size_t kind = 0; kind < kHapticFeedbackCount; ++kind)
        counts[kHapticFeedbackNames[kind]] = haptics.plugin().count(static_cast<HapticFeedback>(kind));
    return counts;
}

// The immediate-mode labels of the last frame, in drawing order.
nlohmann::json labelsJson(const UiSystem& ui) {
    nlohmann::json labels = nlohmann::json::array();
    for (const UiLabel& label : ui.labels()) {
        // As an unsigned index, one comparison with the table's size covers every value outside
        // the table, and those are reported as "unknown" instead of reading past its end.
        const auto alignment = static_cast<size_t>(label.alignment);
        labels.push_back({{"text", label.text},
                          {"rect", {label.screenRect.x, label.screenRect.y, label.screenRect.width,
                                    label.screenRect.height}},
                          {"alignment", alignment < std::size(kTextAlignmentNames) ? kTextAlignmentNames[alignment] : "unknown"},
                          {"fontSize", label.fontSize},
                          {"color", {label.color.r, label.color.g, label.color.b, label.color.a}}});
    }
    return labels;
}

// The player's car: where it is and where it points (the heading of its forward axis in degrees,
// -180..180, 0 along +z and 90 along +x); null without one.
nlohmann::json carJson(const game::GameManager* level) {
    const game::PlayerController* car = level ? level->playerController.get() : nullptr;
    if (!car) return nullptr;
    const Transform& body = car->transform();
    const Vector3 position = body.position();
    const Vector3 forward = body.forward();
    // The arguments are x then z, not the usual y then x, so the angle is measured from +z towards
    // +x. Forward (-1, 0, 0) gives atan2(-1, 0), which is -90 degrees. The y part is ignored, so
    // pitch alone does not turn the heading.
    const double heading = std::atan2(forward.x, forward.z) * 180.0 / std::numbers::pi;
    return {{"position", {position.x, position.y, position.z}}, {"heading", heading}};
}

// The level's state, caption and car; null without a game manager, a caption or a car.
void addGameJson(nlohmann::json& report) {
    // The manager pointer may be null and is tested before each use. A default-constructed json is
    // null, and both arms of the conditional are spelled as json so that they share one type.
    const game::GameManager* level = game::GameManager::Instance();
    report["gameState"] =
        level ? nlohmann::json(game::GameManager::stateName(level->currentGameState)) : nlohmann::json();
    const game::UiController* ui = game::UiController::Instance();
    const Text* caption = ui ? ui->display_text.get() : nullptr;
    report["caption"] = caption ? nlohmann::json(caption->text) : nlohmann::json();
    report["car"] = carJson(level);
}

// The counters belong to Log as a whole and not to an engine; PlaySession::start resets them,
// which makes these figures count from there.
nlohmann::json logCounts() { return {{"info", Log::infoCount()}, {"error", Log::errorCount()}}; }

// Each record of the run keeps its latest entries only: how many earlier ones each no longer holds.
nlohmann::json recordsDroppedJson(Engine& engine, const RunLog* log) {
    // A nonzero number here means the list of the same kind is incomplete at its beginning.
    // Without a run log, logLines is 0 and not null.
    const Haptics& haptics = engine.haptics();
    return {{"scenesLoaded", engine.scenesLoaded().dropped()},
            {"analytics", engine.analytics().reports().dropped()},
            {"animations", engine.animations().dropped()},
            {"sounds", engine.audio().record().dropped()},
            {"hapticPulses", haptics.pulses().dropped()},
            {"hapticFeedback", haptics.plugin().calls().dropped()},
            {"vibrator", haptics.vibrator().calls().dropped()},
            {"logLines", log ? log->lines().dropped() : 0}};
}

} // namespace

nlohmann::json snapshotJson(Engine& engine, const std::string& at, uint32_t sections, const RunLog* log) {
    nlohmann::json snapshot;
    snapshot["at"] = at;
    snapshot["frame"] = engine.time().frameCount;
    snapshot["gameSeconds"] = engine.time().time;
    Scene* active = engine.activeScene();
    // Without an active scene the name is an empty string, while the index is still whatever the
    // engine gives.
    snapshot["activeScene"] = {{"index", engine.activeSceneIndex()}, {"name", active ? active->name : ""}};
    snapshot["scenesLoaded"] = engine.scenesLoaded().toVector();
    snapshot["recordsDropped"] = recordsDroppedJson(engine, log);
    snapshot["log"] = logCounts();
    snapshot["prefs"] = prefsJson(engine.prefs());
    addGameJson(snapshot);
    addDumpSections(engine, sections, log, snapshot);
    return snapshot;
}

// The parts behind the pointers in the source (levels, replay, snapshots) have no key when their
// pointer is null, so readers must test for the key. This differs from car and caption, whose keys
// are present with a null value.
nlohmann::json runReport(Engine& engine, const ReportSource& source) {
    nlohmann::json report;
    report["build"] = source.build;
    report["seed"] = source.seed;
    report["screen"] = {{"width", engine.input().screenWidth()}, {"height", engine.input().screenHeight()}};
    report["frames"] = engine.time().frameCount;
    // Two clocks are reported: the unscaled one, which PlaySession::running compares with the time
    // limit, and the game's own, which the snapshot moments given in game time use.
    report["simulatedSeconds"] = engine.time().unscaledTime;
    report["gameSeconds"] = engine.time().time;
    report["realSeconds"] = source.realSeconds;
    Scene* active = engine.activeScene();
    report["activeScene"] = {{"index", engine.activeSceneIndex()}, {"name", active ? active->name : ""}};
    report["scenesLoaded"] = engine.scenesLoaded().toVector();
    report["recordsDropped"] = recordsDroppedJson(engine, source.log);
    report["log"] = logCounts();
    report["prefs"] = prefsJson(engine.prefs());
    report["worldHash"] = worldHashText(worldHash(engine));
    addGameJson(report);
    report["analytics"] = analyticsJson(engine.analytics());
    report["haptics"] = hapticsJson(engine.haptics());
    report["hapticFeedback"] = hapticFeedbackJson(engine.haptics());
    report["labels"] = labelsJson(engine.ui());
    report["sounds"] = soundsJson(engine.audio());
    if (source.levels) report["levels"] = source.levels->json();
    report["autopilot"] = source.autopilot;
    if (source.replay) {
        // A null frame stands for no divergence, the same test by which PlaySession::finish
        // decides whether the replay reproduced its run.
        const std::optional<int64_t> divergent = source.replay->firstDivergentFrame();
        report["replay"] = {
            {"events", source.replay->eventsInjected()},
            {"hashChecks", source.replay->hashChecks()},
            {"firstDivergentFrame", divergent ? nlohmann::json(*divergent) : nlohmann::json()}};
    }
    addDumpSections(engine, source.dump, source.log, report);
    // Copies the whole array into the report, so the report does not depend on the session's
    // snapshots afterwards.
    if (source.snapshots) report["snapshots"] = *source.snapshots;
    return report;
}

// The unit and precision follow the size: 12.6 gives "13 s", 0.35 gives "0.35 s", and 0.0099 is
// below the 0.01 limit and gives "9.90 ms". Zero gives "0.00 ms".
std::string wallTime(double seconds) {
    char text[32];
    if (seconds >= 10) std::snprintf(text, sizeof text, "%.0f s", seconds);
    else if (seconds >= 0.01) std::snprintf(text, sizeof text, "%.2f s", seconds);
    else std::snprintf(text, sizeof text, "%.2f ms", seconds * 1000);
    return text;
}

// Needs a report made by runReport: the keys read here are not checked for, and the typed reads
// throw if a value has another type. The clock, scene index and log counts come directly from
// their sources.
void printSummary(const Engine& engine, const nlohmann::json& report, const LevelTally& levels,
                  const std::filesystem::path& reportFile) {
    std::cerr << "seaside: played " << report["frames"] << " frames (" << engine.time().unscaledTime
              << " s simulated) in " << wallTime(report["realSeconds"].get<double>()) << ": " << levels.text()
              << "; active scene " << engine.activeSceneIndex() << " '"
              << report["activeScene"]["name"].get<std::string>() << "'";
    if (!reportFile.empty()) std::cerr << "; report " << reportFile.string();
    std::cerr << "; log " << Log::infoCount() << " info, " << Log::errorCount() << " error\n";
}

bool writeReport(const std::filesystem::path& file, const nlohmann::json& report) {
    std::ofstream out(file);
    // Texts made while running may hold bytes that are not UTF-8; they are written as U+FFFD.
    out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Closing flushes what is still buffered, so a full disk shows up in the test below. Left to
    // the destructor, that failure would go unnoticed.
    out.close();
    if (!out) {
        std::cerr << "seaside: cannot write the report " << file << '\n';
        return false;
    }
    return true;
}

} // namespace seaside
