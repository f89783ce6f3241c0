// Scene loading by build index: single and additive loads, loads at the end of the frame,
// objects kept across loads, the build's bookkeeping and refused loads.
#include "engine_fixture.h"

namespace seaside::test {
namespace {

// Asks for a scene load from inside a hook.
class Loader : public Component {
public:
    // A negative value means that nothing is requested.
    int sceneToLoad = -1;
    bool now = false;
    void onLateFrame() override {
        if (sceneToLoad < 0) return;
        note("request " + std::to_string(sceneToLoad));
        // The result is noted because, inside a hook, true means that the load was accepted; the
        // scenes are replaced only at the end of the frame.
        if (now)
            note(std::string("now returned ") + (engine().loadSceneNow(sceneToLoad) ? "true" : "false"));
        else
            engine().loadScene(sceneToLoad);
        // Cleared after the request, since a Loader kept across loads would otherwise ask for the
        // same scene again in every frame.
        sceneToLoad = -1;
    }
    void onDraw() override { note("draw"); }
    static void reflect(TypeBuilder<Loader>& type) { type.name("Test.SceneLoad.Loader"); }
};

// A scene of two roots, the first with a child, each object with a probe: "<p>1", "<p>1a", "<p>2".
SceneSource twoRootScene(std::string name, std::string prefix) {
    // The prefix is captured by value because the builder runs at load time, long after this
    // function has returned, and once for every load of the scene.
    return {name, "scenes/" + name + ".scene.json", [prefix](Engine& engine, Scene& scene) {
                // The objects are created dormant, so no hook runs while the scene is being built.
                // The order of creation here is the order of the hooks in the expected traces.
                SceneObject& first = engine.createDormant(prefix + "1", &scene);
                SceneObject& child = engine.createDormant(prefix + "1a", &scene);
                SceneObject& second = engine.createDormant(prefix + "2", &scene);
                child.transform().setParent(&first.transform());
                for (SceneObject* o : {&first, &child, &second})
                    o->addComponent<Probe>();
                return true;
            }};
}

class SceneLoadTest : public EngineTest {
public:
    SceneLoadTest() {
        // The position in this list is the build index: Start is 0, Level is 1 and Broken is 2.
        engine.setBuild({twoRootScene("Start", "s"),
                         twoRootScene("Level", "l"),
                         {"Broken", "scenes/broken.scene.json", [](Engine& e, Scene& scene) {
                              // An object with a Probe is made before the failure, so a half-built
                              // scene that ran any hook would show up in the trace.
                              e.createDormant("half-built", &scene).addComponent<Probe>();
                              return false;
                          }}});
    }
};

TEST_F(SceneLoadTest, SingleLoadReplacesTheScenesAndCreatesAllBeforeActivatingAny) {
    ASSERT_TRUE(engine.loadSceneNow(0));
    EXPECT_EQ(takeTrace(),
              (Events{"s1.create", "s1a.create", "s2.create", "s1.activate", "s1a.activate", "s2.activate"}));
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    EXPECT_EQ(engine.activeScene()->name, "Start");

    ASSERT_TRUE(engine.loadSceneNow(1));
    // The old scene goes one root tree at a time: the whole tree is deactivated, then destroyed,
    // and only then comes the next root. The new scene's objects are created after all of that.
    EXPECT_EQ(takeTrace(), (Events{"s1.deactivate", "s1a.deactivate", "s1.destroy", "s1a.destroy",
                                   "s2.deactivate", "s2.destroy", "l1.create", "l1a.create", "l2.create",
                                   "l1.activate", "l1a.activate", "l2.activate"}));
    EXPECT_EQ(engine.loadedScenes().size(), 1u);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(engine.findByName("s1"), nullptr);
    // Scene 0 is still listed although it has been unloaded, so this is a record of what was
    // loaded and not of what is loaded now. The scene count below covers the whole build,
    // including the scene that cannot be built.
    EXPECT_EQ(engine.scenesLoaded(), (std::vector<int>{0, 1}));
    EXPECT_EQ(engine.sceneCount(), 3);
}

TEST_F(SceneLoadTest, AdditiveLoadKeepsTheLoadedScenesAndTheActiveOne) {
    ASSERT_TRUE(engine.loadSceneNow(0));
    ASSERT_TRUE(engine.loadSceneNow(1, LoadMode::Additive));
    EXPECT_EQ(engine.loadedScenes().size(), 2u);
    // An additive load does not move the active scene, which stays the one from the last single
    // load.
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    EXPECT_NE(engine.findByName("s1"), nullptr);
    EXPECT_NE(engine.findByName("l1"), nullptr);
    EXPECT_EQ(engine.scenesLoaded(), (std::vector<int>{0, 1}));
    // A single load replaces both.
    ASSERT_TRUE(engine.loadSceneNow(1));
    EXPECT_EQ(engine.loadedScenes().size(), 1u);
    EXPECT_EQ(engine.findByName("s1"), nullptr);
}

TEST_F(SceneLoadTest, LoadRequestedDuringAFrameHappensAtItsEnd) {
    ASSERT_TRUE(engine.loadSceneNow(0));
    Loader& loader = engine.createObject("Loader").addComponent<Loader>();
    // The Loader makes the requests of both cases, so it has to survive the load that the first
    // one causes.
    engine.keepAcrossLoads(loader.object());
    struct Case {
        bool now;
        int scene;
        // The notes expected from the requesting frame up to the first sign of unloading. "draw"
        // stands before the deactivation, so the old scene is still drawn in that frame.
        Events start;
        const char* last;
    };
    for (const Case& c :
         {Case{false, 1, {"request 1", "draw", "s1.deactivate"}, "l2.activate"},
          Case{true, 0, {"request 0", "now returned true", "draw", "l1.deactivate"}, "s2.activate"}}) {
        SCOPED_TRACE(c.now ? "loadSceneNow from a hook" : "loadScene");
        engine.frame(); // first frames of the scene's objects
        loader.now = c.now;
        loader.sceneToLoad = c.scene;
        takeTrace();
        engine.frame();
        Events events = takeTrace();
        // Guards the slice below, which would read past the end of a shorter trace.
        ASSERT_GT(events.size(), c.start.size());
        EXPECT_EQ(Events(events.begin(), events.begin() + c.start.size()), c.start)
            << "the scenes stay until the frame's end";
        EXPECT_EQ(events.back(), c.last);
        EXPECT_EQ(engine.activeSceneIndex(), c.scene);
    }
}

TEST_F(SceneLoadTest, KeptObjectsSurviveSingleLoadsWithTheirWholeTree) {
    ASSERT_TRUE(engine.loadSceneNow(0));
    SceneObject* child = engine.findByName("s1a");
    // Keeping a child marks its root, so s1 and s1a stay while s2, a root of its own, goes with
    // its scene.
    engine.keepAcrossLoads(*child);
    EXPECT_TRUE(child->keptAcrossLoads());
    SceneObject* root = engine.findByName("s1");
    EXPECT_TRUE(root->keptAcrossLoads()) << "the tree is kept from its root";
    takeTrace();

    Ref<SceneObject> kept(child);
    ASSERT_TRUE(engine.loadSceneNow(1));
    ASSERT_TRUE(engine.loadSceneNow(0));
    EXPECT_EQ(kept.get(), child);
    // The kept s1 and s1a plus a fresh s1, s1a and s2 make five. Names are now ambiguous, which is
    // why the kept child is followed through a Ref and not looked up again.
    EXPECT_EQ(engine.findAllWithTag("Untagged").size(), 5u) << "the kept tree and the fresh scene 0";
    Events events = takeTrace();
    EXPECT_EQ(std::count(events.begin(), events.end(), "s1.destroy"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "s2.destroy"), 1);
}

TEST_F(SceneLoadTest, TemplatesCannotBeKeptAcrossLoads) {
    SceneObject& prototype = engine.createTemplate("Girl");
    engine.keepAcrossLoads(prototype);
    EXPECT_FALSE(prototype.keptAcrossLoads());
    EXPECT_TRUE(log.contains(LogLevel::Error, "'Girl' is a template"));
}

TEST_F(SceneLoadTest, OutOfRangeLoadsAreRefusedWithAnError) {
    ASSERT_TRUE(engine.loadSceneNow(0));
    // One below the range, the first index past it and one far beyond: the build has three scenes,
    // so 2 is the last valid index.
    for (int index : {-1, 3, 100}) {
        log.clear();
        engine.loadScene(index);
        EXPECT_FALSE(engine.loadSceneNow(index));
        // One error from loadScene and one from loadSceneNow, so a bad deferred request is
        // reported at once and not at the end of the frame.
        EXPECT_EQ(log.count(LogLevel::Error), 2) << index;
        EXPECT_TRUE(log.contains(LogLevel::Error, "build index " + std::to_string(index) +
                                                      " is out of range (the "
                                                      "build's scenes are 0..2)"));
    }
    // A load left queued by loadScene would take place in this frame.
    engine.frame();
    EXPECT_EQ(engine.scenesLoaded(), (std::vector<int>{0}));
    EXPECT_EQ(engine.activeSceneIndex(), 0);

    Engine empty(EngineConfig{.memoryPrefs = true});
    EXPECT_FALSE(empty.loadSceneNow(0));
    EXPECT_TRUE(log.contains(LogLevel::Error, "the build has no scenes"));
}

TEST_F(SceneLoadTest, SceneThatCannotBeBuiltLeavesTheRunningScenesAlone) {
    ASSERT_TRUE(engine.loadSceneNow(0));
    takeTrace();
    EXPECT_FALSE(engine.loadSceneNow(2));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Scene 'Broken' (build index 2) could not be loaded"));
    // The builder has to succeed before the old scene is touched; unloading first would have left
    // deactivate and destroy notes here.
    EXPECT_TRUE(takeTrace().empty()) << "no hook ran, neither in the running scene nor in the half-built one";
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    EXPECT_NE(engine.findByName("s1"), nullptr);
    EXPECT_EQ(engine.scenesLoaded(), (std::vector<int>{0}));
    // The three objects of scene 0, so the half-built one has been removed as well.
    EXPECT_EQ(engine.objectCount(), 3u);
}

TEST_F(SceneLoadTest, DestructionAskedForBeforeALoadAlsoReachesKeptObjects) {
    ASSERT_TRUE(engine.loadSceneNow(0));
    SceneObject& keeper = engine.createObject("Keeper");
    keeper.addComponent<Probe>();
    engine.keepAcrossLoads(keeper);
    engine.destroy(keeper);
    takeTrace();
    // No frame runs between the request to destroy and this load, so the load itself has to carry
    // out the pending destruction. Being kept does not protect the object, and its notes come
    // before those of the scene being unloaded.
    ASSERT_TRUE(engine.loadSceneNow(1));
    EXPECT_EQ(engine.findByName("Keeper"), nullptr);
    Events events = takeTrace();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "Keeper.deactivate");
    EXPECT_EQ(events[1], "Keeper.destroy");
}

// Leaves something behind when it goes.
class Spawner : public Component {
public:
    // Runs in the middle of an unload, when the old scene is going and the new one is not yet
    // active.
    void onDestroy() override { engine().createObject("Leftover").addComponent<Probe>(); }
    static void reflect(TypeBuilder<Spawner>& type) { type.name("Test.SceneLoad.Spawner"); }
};

TEST_F(SceneLoadTest, ObjectsMadeWhileAScenesUnloadsLandInTheNewScene) {
    ASSERT_TRUE(engine.loadSceneNow(0));
    engine.createObject("Spawner").addComponent<Spawner>();
    takeTrace();
    ASSERT_TRUE(engine.loadSceneNow(1));
    SceneObject* leftover = engine.findByName("Leftover");
    ASSERT_NE(leftover, nullptr);
    // Had the object been put into the scene being unloaded, it would have gone with it or been
    // left pointing at a scene that no longer exists.
    EXPECT_EQ(leftover->scene(), engine.activeScene());
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    Events events = takeTrace();
    EXPECT_NE(std::find(events.begin(), events.end(), "Leftover.activate"), events.end());
    // The engine's own teardown ends although destruction hooks keep making objects.
    for (int i = 0; i < 3; ++i)
        engine.createObject("Spawner").addComponent<Spawner>();
}

} // namespace
} // namespace seaside::test
