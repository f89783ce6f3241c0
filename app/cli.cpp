/*
 * Turns the command line into one run of one subcommand and returns its exit status.
 * runCommandLine declares the options, lets CLI11 fill local variables through references and
 * callbacks, then completes the play options from them and hands over to the chosen command.
 * Values are checked during parsing, where a ValidationError becomes a usage error with status 2;
 * what needs files, such as finding the build or reading a replay, waits until parsing is done.
 * Lint and schema are carried out here, while play, test, docs and bake go to functions declared
 * elsewhere.
 */
#include "app/cli.h"

#include "app/bake.h"
#include "app/content_paths.h"
#include "app/headless.h"
#include "app/kit_reference.h"
#include "app/level_test.h"
#include "app/test_runner.h"
#ifdef SEASIDE_WINDOW
#include "app/windowed.h"
#endif
#include "game/game_types.h"
#include "platform/audio/audio.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/core/text.h"
#include "platform/render/texture.h"
#include "platform/render/model.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <thread>

namespace seaside {
namespace {

// The longest run --seconds asks for: a year of simulated time.
constexpr double kMaxRunSeconds = 31536000;

// Lint: a manifest is checked with everything it names; scene files are checked against the
// build found beside or above them. Warnings are printed and count as faults only when strict.
int lint(const std::vector<std::filesystem::path>& files, bool strict) {
    registerEveryLayer();
    size_t faults = 0;
    size_t warnings = 0;
    for (const std::filesystem::path& file : files) {
        // Each file gets its own engine and content, so the assets and issues of one file do not
        // mix with those of the next. Preferences stay in memory, so linting leaves the player's
        // store alone.
        EngineConfig config;
        config.memoryPrefs = true;
        Engine engine(config);
        Content content(engine);
        // A folder, build.json or a name such as beach.build.json is loaded as a build; any other
        // file is checked as a scene.
        const bool isManifest = std::filesystem::is_directory(file) || file.filename() == "build.json" ||
                                file.string().ends_with(".build.json");
        // This narrows step by step: each later check runs only if the earlier ones found nothing,
        // and the closing "ok" line is printed only if it is still true at the end.
        bool clean = isManifest ? content.loadBuild(file) : content.checkScene(file);
        for (const ContentIssue& issue : content.issues()) std::cerr << issue.text() << '\n';
        for (const ContentIssue& warning : content.warnings()) std::cerr << warning.text() << '\n';
        faults += content.issues().size();
        warnings += content.warnings().size();
        // The clips', pictures' and models' files are read once the build stands; each bad one logs its own line.
        if (clean && isManifest) {
            // The three counts are added up, not joined with ||, so every loader runs and reports
            // its bad files even when an earlier one has found some.
            const size_t broken = engine.audio().loadClips(content.root()) +
                                  loadTextures(engine.assets(), content.root()) +
                                  Model::loadAll(engine.assets(), content.root());
            faults += broken;
            clean = broken == 0;
        }
        if (clean && isManifest) {
            // This loads the scenes of the build into the same engine, so it comes after the asset
            // files have been read without a fault.
            const size_t stale = lintBakedMeshes(engine, content);
            faults += stale;
            clean = stale == 0;
        }
        if (clean) {
            const ContentCounts& read = content.counts();
            std::cout << file.string() << ": ok, checked " << read.files << (read.files == 1 ? " file, " : " files, ")
                      << read.assets << (read.assets == 1 ? " asset, " : " assets, ") << read.objects
                      << (read.objects == 1 ? " object, " : " objects, ") << read.components
                      << (read.components == 1 ? " component\n" : " components\n");
        }
    }
    if (faults > 0 || warnings > 0) {
        std::cerr << "lint: " << faults << " fault(s)";
        if (warnings > 0) std::cerr << ", " << warnings << " warning(s)" << (strict ? ", which --strict counts as faults" : "");
        std::cerr << '\n';
    }
    // The conditional takes the whole || expression as its test: any fault gives 1, and warnings
    // alone give 1 only when strict.
    return faults > 0 || (strict && warnings > 0) ? 1 : 0;
}

// The whole text as a number of T from `min` to `max`; otherwise a usage error naming the option
// and the range (CLI11's own conversions let NaN, infinities and wrapped negatives through).
template <class T> T numberOption(const char* option, const std::string& text, T min, T max, const char* what) {
    T value{};
    const char* last = text.data() + text.size();
    const auto [end, status] = parseNumber(text.data(), last, value);
    // Reading must stop exactly at the end of the text, so "10s" is refused although it starts
    // with a number, and so is an empty text.
    bool ok = !text.empty() && status == std::errc() && end == last;
    // NaN needs its own test: both range comparisons below are false for it, so it would pass as a
    // value in range.
    if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
    if (!ok || value < min || value > max) {
        // Whole-number bounds, also for seconds.
        const auto bound = [](T limit) {
            if constexpr (std::is_floating_point_v<T>) return fmt::format("{:.0f}", limit);
            else return fmt::format("{}", limit);
        };
        // Thrown from inside an option callback, so it surfaces from app.parse and ends the
        // program with status 2 before any command starts.
        throw CLI::ValidationError(
            option, fmt::format("expected {} from {} to {}, found {}", what, bound(min), bound(max), quotedText(text)));
    }
    return value;
}

// "WxH" with both sides 1..kMaxScreenSide.
bool parseScreenSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "1080x1920" gives 1080 and 1920, while "1080x1920x2" leaves "1920x2"
    // for the height, which fails because reading stops before its end. The outputs may already be
    // written when the result is false, so use them only on success.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const auto side = [&](std::string_view digits, int& out) {
        // from_chars skips no spaces and takes no plus sign, and a number too large for int comes
        // back as an error. A negative side does parse, and the test for at least 1 refuses it.
        const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return !digits.empty() && status == std::errc() && end == digits.data() + digits.size() && out >= 1 &&
               out <= kMaxScreenSide;
    };
    return side(std::string_view(text).substr(0, x), width) && side(std::string_view(text).substr(x + 1), height);
}

// Reads the replay and lets its header set the seed and the screen, unless the command line sets
// them (to see whether the run still holds under another seed or screen).
bool loadReplay(const std::filesystem::path& file, bool seedGiven, PlayOptions& play) {
    // An empty optional shows that no screen was asked for. The seed holds a value either way, so
    // the caller has to say through seedGiven whether it came from the command line.
    const bool screenGiven = play.screen.has_value();
    std::string error;
    std::optional<Replay> replay = readReplay(file, error);
    // On failure nothing in play has been changed yet.
    if (!replay) {
        std::cerr << error << '\n';
        return false;
    }
    // Another version is only reported; the replay is still played.
    if (replay->version != SEASIDE_VERSION)
        std::cerr << "seaside: " << file.string() << " was recorded with seaside " << replay->version
                  << "; this is " << SEASIDE_VERSION << ", so its hashes may differ\n";
    // The command line wins over the header, and a message is printed only where the two differ,
    // so repeating the recorded seed stays silent.
    if (!seedGiven) play.seed = replay->seed;
    else if (play.seed != replay->seed)
        std::cerr << "seaside: --seed " << play.seed << " replaces the replay's seed " << replay->seed << '\n';
    if (!screenGiven) {
        play.screen = ScreenSize{replay->screenWidth, replay->screenHeight};
    } else if (play.screen->width != replay->screenWidth || play.screen->height != replay->screenHeight) {
        std::cerr << "seaside: --screen " << play.screen->width << 'x' << play.screen->height
                  << " replaces the replay's screen " << replay->screenWidth << 'x' << replay->screenHeight << '\n';
    }
    // Comes last because the replay is moved from here and its header fields are read above.
    play.replay = std::move(replay);
    return true;
}

// With a build, asset fields list the names of its assets of their type (for completion).
int schema(bool tests, const std::filesystem::path& build) {
    registerEveryLayer();
    if (tests) {
        std::cout << levelTestSchema().dump(2) << '\n';
        return 0;
    }
    if (build.empty()) {
        std::cout << contentSchema();
        return 0;
    }
    EngineConfig config;
    config.memoryPrefs = true;
    Engine engine(config);
    Content content(engine);
    // The names in the schema come from the loaded assets, so a build with faults yields no schema
    // at all, only its issues and status 1.
    if (!content.loadBuild(build)) {
        for (const ContentIssue& issue : content.issues()) std::cerr << issue.text() << '\n';
        std::cerr << "schema: the build has " << content.issues().size() << " fault(s); lint it first\n";
        return 1;
    }
    std::cout << contentSchema(&engine.assets());
    return 0;
}

// The running executable, so each test plays with the same seaside.
std::filesystem::path ownExecutable(const char* argv0) {
    // Linux exposes the running program through this link. Where it cannot be read, argv[0] is
    // made absolute against the current folder.
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::absolute(argv0) : self;
}

} // namespace

// Returns the status for the process: 0 for success, help and version, 2 for a usage error,
// otherwise what the command returns.
int runCommandLine(int argc, char** argv) {
    CLI::App app{"Seaside: a one-finger driving game and the runtime it stands on.", "seaside"};
    app.set_version_flag("--version", std::string("seaside ") + SEASIDE_VERSION);
    // Exactly one subcommand must be given. The dispatch at the end relies on this: once the
    // others are ruled out, it has to be schema.
    app.require_subcommand(1);

    // The options below keep references to this and the other locals, and parsing writes through
    // them, so they must be declared before the options and outlive app.parse.
    PlayOptions play;
    // Kept apart from play, so that an option that was not given leaves play's own default
    // untouched; a zero here cannot be told from an explicit 0.
    float seconds = 0;
    int64_t frames = 0;
    std::filesystem::path build;
    CLI::App* playCommand = app.add_subcommand("play", "Play a build (headless when --headless or without a display)");
    playCommand->add_option("BUILD", build,
                            "Build manifest, or a scene file (FILE.scene.json) to play with the build around it "
                            "(default: the bundled sample game)");
    auto* headlessFlag = playCommand->add_flag("--headless")->description("Run without a window, as fast as possible");
    auto* autopilotFlag = playCommand->add_flag("--autopilot")->description(
        "Let the autopilot play: it presses start, steers for the girls and goes on to the next level "
        "(the default without a window, unless --input is given)");
    auto* secondsOption =
        playCommand
            ->add_option_function<std::string>(
                "--seconds",
                [&seconds](const std::string& text) {
                    // Checked as a double: as a float, 31536001 would round into the range.
                    seconds = static_cast<float>(
                        numberOption("--seconds", text, 0.0, kMaxRunSeconds, "simulated seconds"));
                },
                "Stop after S simulated seconds, 0 to 31536000 (default: 10 headless; in a window, when it closes)")
            ->type_name("S");
    auto* framesOption = playCommand
                             ->add_option_function<std::string>(
                                 "--frames",
                                 [&frames](const std::string& text) {
                                     frames = numberOption<int64_t>("--frames", text, 0, kMaxRunFrames, "a frame count");
                                 },
                                 "Stop after N frames, 0 to 2147483647")
                             ->type_name("N");
    auto* sceneOption =
        playCommand->add_option("--scene", play.scene, "The first scene: its build index or its name (default: 0)")
            ->type_name("INDEX|NAME")
            ->check([](const std::string& text) {
                // A leading minus is refused here, so "-1" is never looked up as a scene name.
                if (text.empty() || text.front() == '-') return std::string("expected a build index (0 or more) or a scene name");
                // Digits only: an index, within its range (a scene name has letters).
                int index = 0;
                const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
                // "2147483648" is all digits but does not fit an int, so it is refused, while
                // "Level2" has letters and passes as a name. Whether the build has such a scene is
                // not checked at this point.
                if (digits && std::from_chars(text.data(), text.data() + text.size(), index).ec != std::errc())
                    return fmt::format("expected a build index from 0 to {}, found {}", std::numeric_limits<int>::max(),
                                       quotedText(text));
                // For CLI11 an empty string from a check means the value is accepted; any other
                // text is the error shown.
                return std::string();
            });
    // The option is kept so that its count can later tell a seed that was given from the default,
    // even when the two are equal.
    auto* seedOption =
        playCommand
            ->add_option_function<std::string>(
                "--seed",
                [&play](const std::string& text) {
                    play.seed = numberOption<uint64_t>("--seed", text, 0, std::numeric_limits<uint64_t>::max(),
                                                       "a whole number");
                },
                "Seed of the random generator, 0 to 18446744073709551615")
            ->type_name("N");
    std::string screen;
    playCommand->add_option("--screen", screen,
                            "Screen size WxH in pixels (default: a 540x960 window, or 1080x1920 headless)")
        ->check([](const std::string& text) {
            // The sizes read here are thrown away: the check only accepts or refuses the text,
            // which is parsed again once the command is known.
            int width = 0, height = 0;
            return parseScreenSize(text, width, height)
                       ? std::string()
                       : fmt::format("expected WxH with sides from 1 to {}, e.g. 1080x1920, found {}", kMaxScreenSide,
                                     quotedText(text));
        });
    playCommand->add_option("--prefs", play.prefs, "Preference store file (default under the user's data directory)");
    playCommand->add_option("--report", play.report, "Write a JSON summary of the run to FILE");
    playCommand
        ->add_option_function<std::string>(
            "--dump",
            [&play](const std::string& text) {
                std::string error;
                // The parser reports through a string, which is turned into CLI11's own exception
                // so that a bad list ends like any other usage error.
                if (!parseDumpSections(text, play.dump, error)) throw CLI::ValidationError("--dump", error);
            },
            "Add sections to the report: a comma list of variables, objects, ui, log")
        ->type_name("WHAT");
    playCommand
        ->add_option_function<std::string>(
            "--dump-at",
            [&play](const std::string& text) {
                std::string error;
                if (!parseDumpMoments(text, play.dumpAt, error)) throw CLI::ValidationError("--dump-at", error);
            },
            "Add snapshots to the report after frames N or at game times Ss: a comma list, e.g. 60,2.5s")
        ->type_name("MOMENTS");
    playCommand
        ->add_option_function<std::vector<std::string>>(
            "--set-pref",
            [&play](const std::vector<std::string>& texts) {
                // Settings are kept in the order given, and the first bad one stops the parsing.
                // Extra arguments are turned off on this option, so each --set-pref takes one
                // value and a BUILD written after it is not swallowed.
                for (const std::string& text : texts) {
                    PrefSetting setting;
                    std::string error;
                    if (!parsePrefSetting(text, setting, error)) throw CLI::ValidationError("--set-pref", error);
                    play.setPrefs.push_back(std::move(setting));
                }
            },
            "Store a preference before the first frame (repeatable): KEY=VALUE, typed by int:, float: or text: "
            "or inferred")
        ->type_name("KEY=VALUE")
        ->allow_extra_args(false);
    std::filesystem::path input;
    // A replay and the autopilot would both drive the pointer, so CLI11 refuses the two together.
    playCommand->add_option("--input", input,
                            "Replay timed pointer moves, presses and button clicks from FILE (docs/replay-format.md)")
        ->excludes(autopilotFlag);
    playCommand->add_option("--screenshot", play.screenshot,
                            "Write a PNG of the last frame to FILE (headless: drawn off screen at the end)");
    playCommand->add_option("--record", play.record,
                            "Record the session's input to FILE as a replay (docs/replay-format.md)")
        ->excludes("--input");

    auto* loopFlag = playCommand->add_flag("--loop", play.loop)
                         ->description("Headless: play on until interrupted (or --frames/--seconds), at the game's pace");
    playCommand->add_flag("--watch", play.watch)
        ->description("Headless loops: lint changed scene, template and asset files at once and reload the "
                      "scene when they are clean, printing the faults otherwise (a window always does)")
        ->needs(loopFlag);
    playCommand->add_flag("--inspector", play.inspector)
        ->description("In a window: open the inspector from the start (F2 shows and hides it)");
    playCommand->add_option("--overlay", play.overlays,
                            "In a window: show the inspector's overlay NAME from the start (repeatable): \"physics "
                            "colliders\", \"camera frustums\", \"navigation mesh\", \"agent paths\", "
                            "\"field-of-view meshes\"")
        ->type_name("NAME")
        ->allow_extra_args(false);
    playCommand->add_flag("--reload-resets", play.reloadResets)
        ->description("Hot reloads set the variables back to their files' values (default: they keep the run's)");

    std::vector<std::filesystem::path> lintFiles;
    CLI::App* lintCommand = app.add_subcommand("lint", "Load and resolve content; report every fault (exit 1 if any) and every warning (exit 1 with --strict)");
    lintCommand->add_option("FILES", lintFiles, "Build manifests (or their folders) and scene files (default: the sample game)");
    auto* strictFlag = lintCommand->add_flag("--strict")->description("Count warnings as faults (exit 1 if any)");

    CLI::App* schemaCommand = app.add_subcommand("schema", "Print the JSON Schema of scene and asset files");
    auto* testsSchemaFlag = schemaCommand->add_flag("--tests")->description("Print the JSON Schema of level test files instead");
    std::filesystem::path schemaBuild;
    schemaCommand->add_option("BUILD", schemaBuild, "A build manifest: asset fields then list the names of its assets")
        ->excludes(testsSchemaFlag);

    TestRunOptions tests;
    // hardware_concurrency may return 0 when the count is unknown; the lower bound keeps at least
    // one job.
    tests.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    CLI::App* testCommand = app.add_subcommand(
        "test", "Run level tests written as data (docs/testing-levels.md): exit 1 if any fails, 2 if a file is malformed");
    testCommand->add_option("PATHS", tests.paths, "Test files, or folders of *.test.json (default: the sample game's tests)");
    testCommand->add_option("-j,--jobs", tests.jobs, "Tests played at once (default: one per processor)")
        ->check(CLI::PositiveNumber);
    testCommand->add_option("--junit", tests.junit, "Write the results as JUnit XML to FILE");

    std::filesystem::path docsDir = "docs/kit";
    CLI::App* docsCommand = app.add_subcommand(
        "docs", "Write the reference of every component and asset type (Markdown, one page per family)");
    docsCommand->add_option("DIR", docsDir, "Folder of the pages (default: docs/kit)");

    std::filesystem::path bakeBuild;
    CLI::App* bakeCommand =
        app.add_subcommand("bake", "Write the navigation mesh of each scene with a NavMeshSurface beside the scene");
    bakeCommand->add_option("BUILD", bakeBuild, "Build manifest (default: the bundled sample game)");

    try {
        // Help and version requests also leave parse as a ParseError, with exit code 0. app.exit
        // prints the text or the message, and every nonzero code of CLI11 is folded into 2, apart
        // from the 1 used for failed runs.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == 0 ? 0 : 2;
    }

    if (playCommand->parsed()) {
        play.build = build.empty() ? defaultBuildManifest() : build;
        // For a scene file, play.build is replaced by the manifest found around it and
        // play.sceneFile names where to start. That already fixes the first scene, so --scene is
        // refused beside it.
        if (build.string().ends_with(".scene.json")) {
            // A scene plays with the build around it, from that scene.
            if (*sceneOption) {
                std::cerr << "seaside: " << build.string() << " names the scene already; --scene picks one of a build's\n";
                return 2;
            }
            play.sceneFile = build;
            play.build = buildAround(build);
            if (play.build.empty()) {
                // The suffix is cut off to suggest a scene name: beach.scene.json becomes beach.
                const std::string name = build.filename().string();
                std::cerr << "seaside: no build.json in the folder of " << build.string()
                          << " or above it; play the scene from its build: seaside play BUILD --scene "
                          << name.substr(0, name.size() - std::string_view(".scene.json").size()) << '\n';
                return 1;
            }
        }
        // Copied only when given, so that an explicit 0 counts as a limit and a missing option
        // keeps the default.
        if (*secondsOption) play.seconds = seconds;
        if (*framesOption) play.frames = frames;
        if (!screen.empty()) {
            ScreenSize size;
            // The result can be ignored: the option's check has already accepted this same text.
            parseScreenSize(screen, size.width, size.height);
            play.screen = size;
        }
        // Has to follow the screen above, because loadReplay looks at play.screen to see whether
        // the command line set one. Done earlier, the replay's size would be taken first and the
        // message about the difference would be lost.
        if (!input.empty() && !loadReplay(input, seedOption->count() > 0, play)) return 1;
        // A headless run is the autopilot's unless a replay plays it; in a window the player plays
        // unless --autopilot or --input says otherwise.
        play.autopilot = *autopilotFlag || (*headlessFlag && input.empty());
        // Returns before the window code, so a headless run is the same in builds with and without
        // a window.
        if (*headlessFlag) return playHeadless(play);
#ifdef SEASIDE_WINDOW
        return playWindowed(play);
#else
        return playHeadlessInstead(play, "this build has no window");
#endif
    }
    if (lintCommand->parsed()) {
        if (lintFiles.empty()) lintFiles.push_back(defaultBuildManifest());
        return lint(lintFiles, strictFlag->count() > 0);
    }
    if (testCommand->parsed()) {
        registerEveryLayer();
        // Without paths, the tests folder beside the sample game's manifest is used.
        if (tests.paths.empty()) tests.paths.push_back(defaultBuildManifest().parent_path() / "tests");
        tests.executable = ownExecutable(argv[0]);
        return runLevelTests(tests);
    }
    if (docsCommand->parsed()) {
        registerEveryLayer();
        return writeReference(docsDir);
    }
    if (bakeCommand->parsed()) return bakeNavigation(bakeBuild.empty() ? defaultBuildManifest() : bakeBuild);
    // Only schema is left here. An empty build path prints the general schema, without asset
    // names.
    return schema(testsSchemaFlag->count() > 0, schemaBuild);
}

} // namespace seaside
