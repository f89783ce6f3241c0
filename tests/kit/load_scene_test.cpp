// G_AddSetLoadScene: a normal load, the restart past the last scene in both modes with its
// stored counters, and at most one load per loader.
#include "kit_fixture.h"

#include "kit/getset/G_AddSetLoadScene.h"
#include "platform/services/prefs.h"

namespace seaside::kit::test {
namespace {

using Mode = G_AddSetLoadScene::SceneMode;

// Drives a G_AddSetLoadScene through its entry point and reads back which scenes the engine loaded
// and which preferences were written. Each test calls buildOf before loader, because the component
// is expected to know the number of scenes once it has been woken. The preferences are the memory
// shared between loaders, so a test that needs an earlier state stores it before it triggers.
class LoadSceneTest : public KitTest {
protected:
    void buildOf(int scenes) {
        // The scenes are empty: their setup function adds nothing and reports success. Ids run
        // from 0 to scenes - 1.
        std::vector<SceneSource> build;
        for (int i = 0; i < scenes; ++i)
            build.push_back({"level_" + std::to_string(i), "", [](Engine&, Scene&) { return true; }});
        engine.setBuild(std::move(build));
    }
    G_AddSetLoadScene& loader(Mode mode, int32_t sceneId, int32_t restartId) {
        G_AddSetLoadScene& l = build<G_AddSetLoadScene>("Loader");
        // The field holds a bit mask, so the enumerator is used as a shift count. Storing the
        // plain enumerator would select a different set of events.
        l.selectTriggerEvent = static_cast<G_AddSetLoadScene::TimerEvent>(
            1u << static_cast<int32_t>(G_AddSetLoadScene::TimerEvent::OnTrigger));
        l.selectSceneMode = mode;
        l.scene_ID.constantValue = sceneId;
        l.restartScene_ID.constantValue = restartId;
        wake(l);
        return l;
    }
    void trigger(G_AddSetLoadScene& l) {
        // The run after the call gives the load time to take place before the caller looks at its
        // results.
        l.OnTriggerLoadSceneByID();
        run(0.2);
    }
    PreferenceStore& prefs() { return engine.prefs(); }
};

TEST_F(LoadSceneTest, ANormalLoadLoadsTheSceneAndClearsTheRestartFlag) {
    buildOf(6);
    // Starting from 1 makes the 0 read afterwards proof that the load wrote the flag.
    prefs().setInt("GameStartedRecycle", 1);
    G_AddSetLoadScene& l = loader(Mode::Single, 3, 1);
    EXPECT_EQ(l.sceneBuildCount, 6);
    trigger(l);
    EXPECT_EQ(engine.scenesLoaded(), std::vector<int>{3});
    EXPECT_EQ(prefs().getInt("GameStartedRecycle"), 0);
    EXPECT_FALSE(prefs().hasKey("gameCompletionCount"));
}

TEST_F(LoadSceneTest, PastTheLastSceneSingleModeRestartsKeepingTheShownLevel) {
    buildOf(6);
    prefs().setInt("gameCompletionCount", 0);
    prefs().setInt("I_DisplayLevel-Index", 6);
    // With six scenes the last id is 5, so 6 is the first id past the end and sends the loader to
    // restart scene 1.
    G_AddSetLoadScene& l = loader(Mode::Single, 6, 1);
    trigger(l);
    EXPECT_EQ(prefs().getInt("GameStartedRecycle"), 1);
    EXPECT_EQ(prefs().getInt("gameCompletionCount"), 1);
    EXPECT_EQ(prefs().getInt("I_DisplayLevel-Index"), 6);
    EXPECT_EQ(prefs().getInt("I_CurrentLevel-Index"), 1);
    EXPECT_EQ(engine.scenesLoaded(), std::vector<int>{1});
    EXPECT_EQ(engine.loadedScenes().size(), 1u) << "replaced the loaded scenes";
}

TEST_F(LoadSceneTest, SingleModeRestartShowsLevelOneWhenNoneWasStored) {
    buildOf(3);
    G_AddSetLoadScene& l = loader(Mode::Single, 3, 1);
    trigger(l);
    EXPECT_EQ(prefs().getInt("I_DisplayLevel-Index"), 1);
}

TEST_F(LoadSceneTest, AdditiveRestartRecomputesTheShownLevelFromThePasses) {
    buildOf(6);
    // Each pass needs a fresh loader because one loads at most once, while the stored counters
    // carry over. The shown level grows by 5 per pass, the number of scenes from restart id 1 to
    // last id 5: 6 after one pass, 11 after two.
    for (int32_t expectedShown : {6, 11}) {
        SCOPED_TRACE(expectedShown);
        G_AddSetLoadScene& l = loader(Mode::Additive, 6, 1);
        trigger(l);
        EXPECT_EQ(prefs().getInt("GameStartedRecycle"), 1);
        EXPECT_EQ(prefs().getInt("I_DisplayLevel-Index"), expectedShown);
        EXPECT_EQ(l.scene_ID.Value(), 6) << "the additive form leaves scene_ID alone";
        EXPECT_FALSE(prefs().hasKey("I_CurrentLevel-Index"));
    }
    EXPECT_EQ(prefs().getInt("gameCompletionCount"), 2);
    EXPECT_EQ(engine.scenesLoaded(), (std::vector<int>{1, 1}));
    EXPECT_EQ(engine.loadedScenes().size(), 3u) << "loaded on top";
}

TEST_F(LoadSceneTest, ALoaderLoadsAtMostOnce) {
    buildOf(4);
    G_AddSetLoadScene& l = loader(Mode::Additive, 2, 1);
    trigger(l);
    trigger(l);
    EXPECT_EQ(engine.scenesLoaded(), std::vector<int>{2});
}

TEST_F(LoadSceneTest, ModeNothingLoadsNothingAndSpendsNoAttempt) {
    buildOf(4);
    G_AddSetLoadScene& l = loader(Mode::Nothing, 2, 1);
    trigger(l);
    EXPECT_TRUE(engine.scenesLoaded().empty());
    EXPECT_FALSE(l.isSceneloadAlreadyTriggered);
    EXPECT_FALSE(prefs().hasKey("GameStartedRecycle"));
}

TEST_F(LoadSceneTest, ARestartWithoutItsSceneVariableSpendsTheOneAttempt) {
    buildOf(4);
    LogCapture log;
    G_AddSetLoadScene& l = loader(Mode::Single, 4, 0);
    // Switched after waking, so the reference has nothing to deliver when the trigger reads it.
    l.restartScene_ID.useConstant = false;  // and no variable
    trigger(l);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "G_AddSetLoadScene"));
    EXPECT_TRUE(l.isSceneloadAlreadyTriggered);
    EXPECT_FALSE(prefs().hasKey("gameCompletionCount"));

    // Supplying the variable afterwards makes the request valid, yet the second trigger still
    // loads nothing: a failed restart uses up the attempt as a successful one does.
    Var_Integer& restart = engine.assets().create<Var_Integer>("I_Restart");
    l.restartScene_ID.variable = &restart;
    trigger(l);
    EXPECT_TRUE(engine.scenesLoaded().empty()) << "the attempt was spent";
}

} // namespace
} // namespace seaside::kit::test
