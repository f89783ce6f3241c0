// The kit's level bookkeeping: the two start-up initializers, the per-level controller, the scene
// index reader, and the whole chain of start scene, levels and restart through the scene loader.
#include "kit_fixture.h"

#include "kit/getset/G_AddGetSceneBuildIndex.h"
#include "kit/getset/G_AddSetLoadScene.h"
#include "kit/kit_types.h"
#include "kit/levels/G_AddLevel_Controller.h"
#include "kit/levels/G_AddLevel_Initializer.h"
#include "kit/levels/G_AddSetInitializeScenes.h"
#include "platform/content/content.h"
#include "platform/reflect/platform_types.h"
#include "platform/services/prefs.h"

#include <functional>
#include <optional>
#include <tuple>

namespace seaside::kit::test {
namespace {

// Drives the level components through real scene loads and checks three records that must agree:
// the shared integer variables, the preference store and the engine's list of loaded scenes. Most
// tests describe a build in code, place components on a dormant object in chosen scenes, load a
// scene and then run frames so that requested loads can happen. The variables belong to the
// engine's assets and not to a scene, so they carry the level index from one scene to the next.
// Preferences have to be written before the load or wake that reads them.
constexpr const char* kLevelKey = "I_CurrentLevel-Index";
constexpr const char* kShownKey = "I_DisplayLevel-Index";

// Switches the reference from its constant to a shared variable. Both assignments are needed: the
// flag selects the source and the pointer says which variable.
template <class T, class V> void useVariable(Reference<T, V>& reference, V& variable) {
    reference.useConstant = false;
    reference.variable = &variable;
}
// Sets only the constant and leaves the source flag as it is.
void useKey(Reference_String& reference, const char* key) {
    reference.constantValue = key;
}

// A fixture with a build made in code: scene i is filled by fill(i, its object), where given.
class LevelTest : public KitTest {
protected:
    using Fill = std::function<void(int, SceneObject&)>;

    // Replaces the engine's build with scenes numbered from 0, so buildOf(4) makes indices 0 to 3.
    // Nothing is loaded yet; fill runs each time a scene is loaded, not here.
    void buildOf(int scenes, Fill fill = {}) {
        std::vector<SceneSource> build;
        for (int i = 0; i < scenes; ++i)
            build.push_back({"scene_" + std::to_string(i), "", [i, fill](Engine& e, Scene& s) {
                                 // Dormant, so that fill can add components and set their fields
                                 // before any hook runs.
                                 SceneObject& object = e.createDormant("Level", &s);
                                 // Calling an empty std::function throws, so scenes built without
                                 // a fill keep a bare object.
                                 if (fill) fill(i, object);
                                 return true;
                             }});
        engine.setBuild(std::move(build));
    }

    // A controller keeping its indices in I_Level and I_Shown under the kit's fixed keys.
    void addController(SceneObject& object) {
        G_AddLevel_Controller& controller = object.addComponent<G_AddLevel_Controller>();
        useKey(controller.loadIndexName, kLevelKey);
        useVariable(controller.loadIndex, level);
        useKey(controller.displayIndexName, kShownKey);
        useVariable(controller.displayIndex, shown);
    }

    // Searches the engine at the time of the call, so fetch the component again after a scene
    // change instead of keeping the reference.
    template <class T> T& loaded() {
        T* found = engine.findFirst<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }

    PreferenceStore& prefs() { return engine.prefs(); }

    // Initialised after the KitTest base, so the engine already exists here.
    Var_Integer& level = engine.assets().create<Var_Integer>("I_Level");
    Var_Integer& shown = engine.assets().create<Var_Integer>("I_Shown");
};

// ---- Start-up: both initializers read the stored level the same way --------------------------

enum class StartUp { Initializer, InitializeScenes };
std::string kindName(StartUp kind) {
    return kind == StartUp::Initializer ? "Initializer" : "InitializeScenes";
}

struct StartUpCase {
    const char* name;
    // Empty means the key was never written, which is a different case from a stored 0.
    std::optional<int32_t> storedLevel;
    int32_t expectedLevel;
    std::vector<int> expectedLoads;
    std::optional<int32_t> expectedShown; // stored under the shown key; none: left alone
};

// With a fresh store the level read is 0, which becomes 1, and the shown level is started at 1. A
// stored 3 is loaded as it is and the shown level is not touched.
const StartUpCase kStartUpCases[] = {
    {"FreshStore", std::nullopt, 1, {1}, 1},
    {"StoredLevel", 3, 3, {3}, std::nullopt},
    // Loaded unchanged: the engine refuses the index past the build and nothing loads.
    {"StoredPastTheBuild", 9, 9, {}, std::nullopt},
};

class StartUpTest : public LevelTest {
protected:
    // Builds the initializer of the kind in the start-up scene with the shared variables and keys.
    Component& initializer(StartUp kind) {
        // The two components do the same job under different field names; mapping them here lets
        // one test body serve both.
        if (kind == StartUp::Initializer) {
            G_AddLevel_Initializer& init = build<G_AddLevel_Initializer>("Initializer");
            useKey(init.loadIndexName, kLevelKey);
            useVariable(init.loadIndex, level);
            useKey(init.displayIndexName, kShownKey);
            useVariable(init.displayIndex, shown);
            return init;
        }
        G_AddSetInitializeScenes& init = build<G_AddSetInitializeScenes>("Initializer");
        useVariable(init.currentSceneIndex, level);
        useKey(init.currentSceneIndexName, kLevelKey);
        useVariable(init.currentDisplayIndex, shown);
        useKey(init.currentDisplayIndexName, kShownKey);
        return init;
    }

    // Keeps the order of logging, because the test compares the whole sequence and not only its
    // content.
    std::vector<std::string> infoLines(const LogCapture& log) {
        std::vector<std::string> lines;
        for (const LogLine& line : log.lines())
            if (line.level == LogLevel::Info) lines.push_back(line.text);
        return lines;
    }
};

class LevelStartUpTest : public StartUpTest,
                         public testing::WithParamInterface<std::tuple<StartUp, StartUpCase>> {};
class LevelStartUpFaultTest : public StartUpTest, public testing::WithParamInterface<StartUp> {};

TEST_P(LevelStartUpTest, JumpsToTheStoredLevelOrToLevelOne) {
    const auto& [kind, c] = GetParam();
    buildOf(4);
    if (c.storedLevel) prefs().setInt(kLevelKey, *c.storedLevel);
    // A start value no case expects to be written, so an untouched variable can be told from one
    // set to 0 or 1.
    shown.Value = -1;
    // Must exist before wake(), since the expected lines are logged during activation.
    LogCapture log;
    Component& init = initializer(kind);
    wake(init);
    // Only this kind logs: first the index read, then the index chosen. A fresh store gives
    // "scene_ID: 0" then "scene_ID: 1"; a stored 3 gives "scene_ID: 3" twice. Its scene_ID field
    // keeps the value read, so it stays 0 for a fresh store.
    if (kind == StartUp::InitializeScenes) {
        EXPECT_EQ(static_cast<G_AddSetInitializeScenes&>(init).scene_ID, c.storedLevel.value_or(0));
        const std::string read = "scene_ID: " + std::to_string(c.storedLevel.value_or(0));
        const std::string chosen = "scene_ID: " + std::to_string(c.expectedLevel);
        EXPECT_EQ(infoLines(log), (std::vector<std::string>{read, chosen}));
    } else {
        EXPECT_TRUE(infoLines(log).empty());
    }
    // About six frames, so the load asked for during activation can take place.
    run(0.1);

    EXPECT_EQ(level.Value, c.expectedLevel);
    // For the stored 9 the variable becomes 9 while this list stays empty, as the build ends at
    // index 3.
    EXPECT_EQ(engine.scenesLoaded(), c.expectedLoads);
    if (c.expectedShown) {
        EXPECT_EQ(shown.Value, *c.expectedShown);
        EXPECT_EQ(prefs().getInt(kShownKey), *c.expectedShown);
    } else {
        EXPECT_EQ(shown.Value, -1);
        EXPECT_FALSE(prefs().hasKey(kShownKey));
    }
}

// The level reference still says to use a variable but has none. The component must report one
// error and stop before it logs an index, loads a scene or starts the shown level.
TEST_P(LevelStartUpFaultTest, ALevelIndexWithoutItsVariableStopsBeforeAnything) {
    const StartUp kind = GetParam();
    buildOf(4);
    LogCapture log;
    Component& init = initializer(kind);
    level.Value = 5;
    if (kind == StartUp::Initializer)
        static_cast<G_AddLevel_Initializer&>(init).loadIndex.variable = nullptr;
    else
        static_cast<G_AddSetInitializeScenes&>(init).currentSceneIndex.variable = nullptr;
    wake(init);
    run(0.1);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_EQ(log.count(LogLevel::Info), 0) << "no scene_ID lines";
    EXPECT_TRUE(engine.scenesLoaded().empty());
    EXPECT_FALSE(prefs().hasKey(kShownKey));
}

// Two kinds times three cases give six tests, with names such as Initializer_FreshStore.
INSTANTIATE_TEST_SUITE_P(Levels, LevelStartUpTest,
                         testing::Combine(testing::Values(StartUp::Initializer, StartUp::InitializeScenes),
                                          testing::ValuesIn(kStartUpCases)),
                         [](const auto& info) {
                             return kindName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });
INSTANTIATE_TEST_SUITE_P(Levels, LevelStartUpFaultTest,
                         testing::Values(StartUp::Initializer, StartUp::InitializeScenes),
                         [](const auto& info) { return kindName(info.param); });

// ---- The per-level controller -----------------------------------------------------------------

using LevelControllerTest = LevelTest;

TEST_F(LevelControllerTest, RecordsItsBuildIndexAndReadsTheShownLevel) {
    buildOf(4, [this](int i, SceneObject& o) {
        if (i == 2) addController(o);
    });
    // Stored before the load, because the controller reads the shown level as its scene starts.
    prefs().setInt(kShownKey, 5);
    ASSERT_TRUE(engine.loadSceneNow(2));
    // The two indices travel in opposite directions on start: the build index goes from the scene
    // to the variable and the store, while the shown level goes from the store to the variable.
    EXPECT_EQ(level.Value, 2);
    EXPECT_EQ(prefs().getInt(kLevelKey), 2);
    EXPECT_EQ(shown.Value, 5);
}

TEST_F(LevelControllerTest, UpdateValuesAdvancesBothIndicesOnce) {
    buildOf(4, [this](int i, SceneObject& o) {
        if (i == 2) addController(o);
    });
    prefs().setInt(kShownKey, 5);
    ASSERT_TRUE(engine.loadSceneNow(2));
    G_AddLevel_Controller& controller = loaded<G_AddLevel_Controller>();
    controller.OnTriggerUpdateValues();
    // The second call must do nothing, as the flag set by the first blocks it: the indices end at
    // 3 and 6, not 4 and 7. A win reported twice thus skips no level.
    controller.OnTriggerUpdateValues();
    EXPECT_TRUE(controller.isAlreadyUapdatedValue);
    EXPECT_EQ(level.Value, 3);
    EXPECT_EQ(shown.Value, 6);
    EXPECT_EQ(prefs().getInt(kLevelKey), 3);
    EXPECT_EQ(prefs().getInt(kShownKey), 6);
}

TEST_F(LevelControllerTest, AnUpdateWithoutTheShownVariableChangesNothingAndCanBeRetried) {
    buildOf(4, [this](int i, SceneObject& o) {
        if (i == 2) addController(o);
    });
    ASSERT_TRUE(engine.loadSceneNow(2));
    G_AddLevel_Controller& controller = loaded<G_AddLevel_Controller>();
    controller.displayIndex.variable = nullptr;
    ResponseList win;
    // Called by name through a response list, as a scene would do it; the failure shows up as a
    // logged error and the test goes on.
    ASSERT_TRUE(win.add(controller, "OnTriggerUpdateValues"));
    LogCapture log;
    win.invoke();
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "G_AddLevel_Controller"));
    // The flag has to stay clear after a failed update, otherwise the retry below would be
    // ignored.
    EXPECT_FALSE(controller.isAlreadyUapdatedValue);
    EXPECT_EQ(level.Value, 2) << "the level index did not move alone";
    EXPECT_EQ(prefs().getInt(kLevelKey), 2);

    controller.displayIndex.variable = &shown;
    // The same list now succeeds: the level goes from 2 to 3, and the shown level becomes 1
    // because none was stored before.
    win.invoke();
    EXPECT_EQ(level.Value, 3);
    EXPECT_EQ(shown.Value, 1);
}

TEST_F(LevelControllerTest, ResetGameLoadsSceneZero) {
    buildOf(4, [this](int i, SceneObject& o) {
        if (i == 2) addController(o);
    });
    ASSERT_TRUE(engine.loadSceneNow(2));
    loaded<G_AddLevel_Controller>().OnTriggerResetGame();
    EXPECT_EQ(engine.activeSceneIndex(), 2) << "the load waits for the end of the frame";
    engine.frame();
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    EXPECT_EQ(engine.scenesLoaded(), (std::vector<int>{2, 0}));
}

// ---- The scene index reader -------------------------------------------------------------------

struct ReaderCase {
    // Holds one moment as a plain enum value, unlike the scene loader's trigger field, which takes
    // a bit for each moment.
    G_AddGetSceneBuildIndex::TimerEvent moment;
    bool readsOnActivation;
    bool readsOnTrigger;
};

class LevelSceneIndexTest : public LevelTest, public testing::WithParamInterface<ReaderCase> {};

// Checks both possible moments in every case, so a reader that also fires at the wrong one fails.
TEST_P(LevelSceneIndexTest, ReadsTheActiveSceneAtItsChosenMomentOnly) {
    const ReaderCase& c = GetParam();
    Var_Integer& sceneIndex = engine.assets().create<Var_Integer>("I_Scene");
    buildOf(3, [&](int i, SceneObject& o) {
        if (i != 2) return;
        G_AddGetSceneBuildIndex& reader = o.addComponent<G_AddGetSceneBuildIndex>();
        reader.selectTriggerEvent = c.moment;
        useVariable(reader.sceneIndex, sceneIndex);
    });
    // A build index is never negative, so -5 shows that nothing was written; 0 could be mistaken
    // for a real index.
    sceneIndex.Value = -5;
    ASSERT_TRUE(engine.loadSceneNow(2));
    EXPECT_EQ(sceneIndex.Value, c.readsOnActivation ? 2 : -5);

    // Set back, because a read on activation has already left 2 here and would hide a missing or
    // unwanted second write.
    sceneIndex.Value = -5;
    loaded<G_AddGetSceneBuildIndex>().OnTriggerGetCurrentSceneIndex();
    EXPECT_EQ(sceneIndex.Value, c.readsOnTrigger ? 2 : -5) << "written at once, not scheduled";
}

using Moment = G_AddGetSceneBuildIndex::TimerEvent;
INSTANTIATE_TEST_SUITE_P(Levels, LevelSceneIndexTest,
                         testing::Values(ReaderCase{Moment::Nothing, false, false},
                                         ReaderCase{Moment::OnActivate, true, false},
                                         ReaderCase{Moment::OnTrigger, false, true}));

// ---- The whole chain: start scene, three levels, restart ---------------------------------------

class LevelChainTest : public LevelTest {
protected:
    // Scene 0 is the start scene and 1 to 3 are the levels, so a level index of 4 is the first one
    // past the build.
    static constexpr int kScenes = 4;

    LevelChainTest() {
        // Captures the fixture because every later load runs this again and needs its variables,
        // which live as long as the test.
        buildOf(kScenes, [this](int i, SceneObject& o) {
            if (i == 0) {
                G_AddLevel_Initializer& init = o.addComponent<G_AddLevel_Initializer>();
                useKey(init.loadIndexName, kLevelKey);
                useVariable(init.loadIndex, level);
                useKey(init.displayIndexName, kShownKey);
                useVariable(init.displayIndex, shown);
                return;
            }
            addController(o);
            G_AddSetLoadScene& loader = o.addComponent<G_AddSetLoadScene>();
            // The field is a mask, so the member's value is used as a bit position. With only the
            // OnTrigger bit set, entering a scene does not load the next one by itself.
            loader.selectTriggerEvent = static_cast<G_AddSetLoadScene::TimerEvent>(
                1u << static_cast<int32_t>(G_AddSetLoadScene::TimerEvent::OnTrigger));
            loader.selectSceneMode = G_AddSetLoadScene::SceneMode::Single;
            // The loader reads the same variable that the controller advances, which is how the
            // next level's index reaches it.
            useVariable(loader.scene_ID, level);
            // Restarting at 1 skips the start scene, so a new pass begins directly with the first
            // level.
            loader.restartScene_ID.constantValue = 1;
        });
    }

    void start() {
        ASSERT_TRUE(engine.loadSceneNow(0));
        run(0.1);
    }
    // The order matters: the update moves the shared index first and the loader then reads it. In
    // the other order the loader would still see the current level. Both components are looked up
    // anew, as each win replaces the scene.
    void winLevel() {
        loaded<G_AddLevel_Controller>().OnTriggerUpdateValues();
        loaded<G_AddSetLoadScene>().OnTriggerLoadSceneByID();
        run(0.2);
    }
};

TEST_F(LevelChainTest, WinningEveryLevelWalksTheChainAndRestartsCountingThePass) {
    start();
    ASSERT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(prefs().getInt(kShownKey), 1);

    struct Step {
        int scene;
        int32_t shownLevel;
        int32_t recycle;
        int32_t completions;
    };
    // The third win happens in scene 3: the index becomes 4, past the build, so scene 1 loads and
    // its controller records 1 again. The shown level still goes from 3 to 4, and the pass is
    // counted once.
    const Step steps[] = {{2, 2, 0, 0}, {3, 3, 0, 0}, {1, 4, 1, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.scene);
        winLevel();
        EXPECT_EQ(engine.activeSceneIndex(), step.scene);
        EXPECT_EQ(level.Value, step.scene);
        EXPECT_EQ(prefs().getInt(kLevelKey), step.scene);
        EXPECT_EQ(prefs().getInt(kShownKey), step.shownLevel) << "single mode keeps counting shown levels";
        EXPECT_EQ(prefs().getInt("GameStartedRecycle"), step.recycle);
        EXPECT_EQ(prefs().getInt("gameCompletionCount"), step.completions);
    }
    EXPECT_EQ(engine.scenesLoaded(), (std::vector<int>{0, 1, 2, 3, 1}));
}

// The win moves the stored level to 2. Resetting loads scene 0, whose initializer finds that 2 and
// jumps there instead of to level 1. The shown level stays 2, since it is started only when no
// level is stored.
TEST_F(LevelChainTest, BackAtTheStartSceneTheGameResumesAtTheStoredLevel) {
    start();
    winLevel();
    ASSERT_EQ(engine.activeSceneIndex(), 2);
    loaded<G_AddLevel_Controller>().OnTriggerResetGame();
    run(0.2);
    EXPECT_EQ(engine.scenesLoaded(), (std::vector<int>{0, 1, 2, 0, 2}));
    EXPECT_EQ(prefs().getInt(kShownKey), 2);
}

// ---- The sample kit build: each level is won by a timer two seconds after it starts -------------

class LevelSampleBuildTest : public KitTest {
protected:
    PreferenceStore& prefs() { return engine.prefs(); }
};

TEST_F(LevelSampleBuildTest, FourteenSecondsWalkTheChainOnceAndStartTheSecondPass) {
    // The fixture's constructor has already made both calls, so registration has to tolerate being
    // repeated.
    registerPlatformTypes();
    registerKitTypes();
    Content content(engine);
    ASSERT_TRUE(content.loadBuild(SEASIDE_SOURCE_DIR "/content/kit/build.json"))
        << (content.issues().empty() ? "" : content.issues().front().text());
    // Starts after the content has loaded, so the error count covers only the play itself.
    LogCapture log;
    ASSERT_TRUE(engine.loadSceneNow(0));
    // Six wins two seconds apart take a little over 12 seconds and lead to scene 3 of the second
    // pass. Its own win falls due just after 14 seconds, so a longer run would add another load.
    run(14);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    // Scenes 1..4 are the levels (4 also feeds saved values); after 4 the loader restarts at 1.
    EXPECT_EQ(engine.scenesLoaded(), (std::vector<int>{0, 1, 2, 3, 4, 1, 2, 3}));
    EXPECT_EQ(prefs().getInt("gameCompletionCount"), 1);
    // The chain test sees 1 here right after the restart; two levels into the second pass the
    // value is back to 0.
    EXPECT_EQ(prefs().getInt("GameStartedRecycle"), 0);
    EXPECT_EQ(prefs().getInt("I_CurrentLevel-Index"), 3);
    // The shown level starts at 1 and grows by one with each of the six wins, which gives 7
    // although the scene index is 3.
    EXPECT_EQ(prefs().getInt("I_DisplayLevel-Index"), 7) << "single mode keeps counting across passes";
    EXPECT_EQ(engine.assets().find<Var_Integer>("I_SceneIndex")->Value, 3);
}

} // namespace
} // namespace seaside::kit::test
