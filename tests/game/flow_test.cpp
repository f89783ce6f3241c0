/*
 * Runs whole levels through their flow: idle, play, complete or failed, then the next level or a
 * retry, together with the steering that reaches the vehicle. Each scene of the test build is
 * filled by the same function, and the tests then act through interface handlers, pointer input or
 * the game manager itself. Pointer movement passes from the swipe detector to the game manager,
 * which hands throttle and steering to the vehicle only while swipe control is on. Progress lives
 * in two stored preferences, one for the scene to load and one for the number of plays, and both
 * outlast a scene change.
 */
#include "game/flow/GameManager.h"
#include "game/flow/UiController.h"
#include "game/player/SwipeDetector.h"
#include "game_fixture.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/physics/vehicle_input_controller.h"
#include "platform/services/analytics.h"
#include "platform/services/prefs.h"
#include "platform/ui/text.h"

#include <optional>
#include <string>
#include <vector>

namespace seaside::game::test {
namespace {

// Doubles as the throttle the vehicle is expected to receive during play, since the car runs at
// the manager's minimum speed.
constexpr float kMinimumCarSpeed = 0.6f;

// A level scene: the vehicle driver, the swipe detector, the interface controller with its
// three panels and (optionally) the caption, and the game manager.
void populateLevel(Engine& engine, Scene& scene, bool withCaption) {
    // Objects are created dormant so that the panels, the caption and the minimum speed are in
    // place before the scripts wake.
    engine.createDormant("VehicleInput", &scene).addComponent<VehicleInputController>();
    engine.createDormant("SwipeDetector", &scene).addComponent<SwipeDetector>();
    auto& ui = engine.createDormant("Interface", &scene).addComponent<UiController>();
    ui.gamePlay_UI = &engine.createDormant("GamePlayPanel", &scene);
    ui.levelComplete_UI = &engine.createDormant("LevelCompletePanel", &scene);
    ui.levelFailed_UI = &engine.createDormant("LevelFailedPanel", &scene);
    if (withCaption) ui.display_text = &engine.createDormant("Caption", &scene).addComponent<Text>();
    engine.createDormant("GameManager", &scene).addComponent<GameManager>().minimumCarSpeed =
        kMinimumCarSpeed;
}

class FlowTest : public GameTest {
protected:
    // The builder runs later, at each scene load, so it captures the caption flag by value; a
    // reference would dangle once this function returned.
    void useBuild(int sceneCount, bool withCaption = true) {
        std::vector<SceneSource> build;
        for (int i = 0; i < sceneCount; ++i)
            build.push_back({"Level" + std::to_string(i), "", [withCaption](Engine& e, Scene& s) {
                                 populateLevel(e, s, withCaption);
                                 return true;
                             }});
        engine.setBuild(std::move(build));
    }
    void start(int buildIndex) {
        // The pointers checked here are the ones the accessors below dereference. A failed
        // assertion leaves only this helper and not the test that called it.
        ASSERT_TRUE(engine.loadSceneNow(buildIndex));
        ASSERT_NE(GameManager::Instance(), nullptr);
        ASSERT_NE(UiController::Instance(), nullptr);
        ASSERT_NE(SwipeDetector::Instance(), nullptr);
    }
    // The singletons are looked up on each call because a scene change replaces the objects behind
    // them. A reference kept across a load would point at the old scene.
    GameManager& manager() { return *GameManager::Instance(); }
    UiController& ui() { return *UiController::Instance(); }
    SwipeDetector& swipe() { return *SwipeDetector::Instance(); }
    VehicleInputController& vehicle() { return *engine.findFirst<VehicleInputController>(); }
    PreferenceStore& prefs() { return engine.prefs(); }
    const RecentEntries<AnalyticsReport>& reports() { return engine.analytics().reports(); }

    void expectPanels(bool play, bool complete, bool failed) {
        EXPECT_EQ(ui().gamePlay_UI->activeSelf(), play);
        EXPECT_EQ(ui().levelComplete_UI->activeSelf(), complete);
        EXPECT_EQ(ui().levelFailed_UI->activeSelf(), failed);
    }
    void expectVehicleInputs(float vertical, float horizontal) {
        EXPECT_FLOAT_EQ(vehicle().verticalInput(), vertical);
        EXPECT_FLOAT_EQ(vehicle().horizontalInput(), horizontal);
    }
    // Looks only at the newest report, so it has to be called right after the action that ends the
    // game.
    void expectFinishedWithScoreZero() {
        ASSERT_FALSE(reports().empty());
        EXPECT_EQ(reports().back().kind, AnalyticsReport::Kind::GameFinished);
        EXPECT_FLOAT_EQ(reports().back().score, 0.0f);
    }
};

TEST_F(FlowTest, ALevelStartsIdleOnThePlayPanelWithTheCaptionHidden) {
    // Starts from a different rate, so that the 60 below can only come from the level setting it.
    engine.time().targetFrameRate = 30;
    useBuild(3);
    start(2);

    EXPECT_EQ(engine.time().targetFrameRate, 60);
    EXPECT_EQ(manager().currentGameState, GameManager::GameState::game_idle);
    EXPECT_STREQ(GameManager::stateName(manager().currentGameState), "game_idle");
    EXPECT_EQ(manager().totalSceneCount, 3);
    EXPECT_EQ(manager().currentSceneIndex, 2);
    EXPECT_EQ(manager().vehicleInput.get(), &vehicle());
    expectPanels(true, false, false);
    EXPECT_FALSE(ui().display_text->object().activeSelf());
    EXPECT_FALSE(swipe().isEnableSwipeControl);
}

struct NextLevelCase {
    const char* name;
    // An empty value means the key is absent, as on a first run, which is not the same as a stored
    // 0.
    std::optional<int32_t> stored;
    int startScene;
    int expected;
};

class FlowNextLevel : public FlowTest, public testing::WithParamInterface<NextLevelCase> {};

TEST_P(FlowNextLevel, StoresAndLoadsTheSceneAfterTheStoredOne) {
    const NextLevelCase& c = GetParam();
    useBuild(6);
    // Written before the level starts, as a value left by an earlier run would be.
    if (c.stored) prefs().setInt("loadScene_index", *c.stored);
    start(c.startScene);

    // The handler stores the new index and reports at once, but the scene changes only during the
    // next frame. That is why the preference is checked before the frame and the active scene
    // after it.
    ui().OnTrigger_LoadNextLevel();
    expectFinishedWithScoreZero();
    EXPECT_EQ(prefs().getInt("loadScene_index"), c.expected);
    EXPECT_EQ(manager().loadScene_index, c.expected);

    engine.frame();
    EXPECT_EQ(engine.activeSceneIndex(), c.expected);
    EXPECT_EQ(engine.scenesLoaded(), (std::vector<int>{c.startScene, c.expected}));
    EXPECT_FALSE(prefs().hasKey("display_index"));
}

// With six scenes the valid indexes are 0 to 5. A missing key counts as 0 and leads to 1, and 4
// leads to 5. Results outside the range go to scene 0 instead of wrapping by remainder: 9 + 1 = 10
// gives 0, where 10 modulo 6 would give 4, and -3 + 1 = -2 gives 0 as well.
INSTANTIATE_TEST_SUITE_P(Cases, FlowNextLevel,
                         testing::Values(NextLevelCase{"FreshInstallGoesToSceneOne", std::nullopt, 0, 1},
                                         NextLevelCase{"CountsFromTheStoredIndexNotThePlayingScene", 4, 0, 5},
                                         NextLevelCase{"WrapsToTheFirstSceneAfterTheLast", 5, 3, 0},
                                         NextLevelCase{"StoredIndexBeyondTheBuildWraps", 9, 2, 0},
                                         NextLevelCase{"DamagedNegativeIndexStartsOver", -3, 2, 0}),
                         [](const testing::TestParamInfo<NextLevelCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FlowTest, ReloadReplaysTheSceneItStartedInAndKeepsTheStoredKeys) {
    useBuild(6);
    prefs().setInt("loadScene_index", 2);
    prefs().setInt("display_index", 7);
    // The running scene, 4, differs from the stored one, 2, so the test can tell which of them a
    // reload uses.
    start(4);
    // Kept only to compare addresses after the reload, which must have produced a new manager; it
    // is not dereferenced again.
    GameManager* first = &manager();

    ui().OnTrigger_ReloadCurrentLevel();
    expectFinishedWithScoreZero();
    engine.frame();

    EXPECT_EQ(engine.scenesLoaded(), (std::vector<int>{4, 4}));
    EXPECT_NE(GameManager::Instance(), first);
    EXPECT_EQ(manager().currentGameState, GameManager::GameState::game_idle);
    EXPECT_EQ(prefs().getInt("loadScene_index"), 2);
    EXPECT_EQ(prefs().getInt("display_index"), 7);
}

TEST_F(FlowTest, TheCaptionCountsPlaysAcrossARetry) {
    useBuild(3);
    start(1);

    // Of these two calls only the second sends a started report, which is why the list at the end
    // holds three entries and not four.
    ui().OnTrigger_StartGame();
    ui().OnTrigger_PlayGame();
    EXPECT_EQ(manager().currentGameState, GameManager::GameState::level_started);
    EXPECT_TRUE(swipe().isEnableSwipeControl);
    EXPECT_EQ(ui().display_text->text, "LEVEL 1");
    EXPECT_TRUE(ui().display_text->object().activeSelf());

    manager().Execute_LevelFailedActions();
    ui().OnTrigger_ReloadCurrentLevel();
    engine.frame();
    // The reloaded scene has a new caption that starts hidden again, while the play count survives
    // in the preferences.
    EXPECT_FALSE(ui().display_text->object().activeSelf());

    ui().OnTrigger_PlayGame();
    // The number counts plays, not scenes: the same scene shows 1 on the first try and 2 after the
    // retry.
    EXPECT_EQ(ui().display_text->text, "LEVEL 2");
    EXPECT_EQ(prefs().getInt("display_index"), 2);

    // The three reports come from play, reload and play. Entering the failed state sends nothing
    // by itself; the finished report comes with the reload.
    ASSERT_EQ(reports().size(), 3u);
    EXPECT_EQ(reports()[0].kind, AnalyticsReport::Kind::GameStarted);
    EXPECT_FALSE(reports()[0].level.has_value());
    EXPECT_EQ(reports()[1].kind, AnalyticsReport::Kind::GameFinished);
    EXPECT_EQ(reports()[2].kind, AnalyticsReport::Kind::GameStarted);
}

TEST_F(FlowTest, PlayWithoutACaptionStillStartsPlayAndLeavesTheCountAlone) {
    useBuild(1, false);
    start(0);

    ui().OnTrigger_PlayGame();
    EXPECT_TRUE(swipe().isEnableSwipeControl);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].kind, AnalyticsReport::Kind::GameStarted);
    // The count goes up only together with a caption to show it, so without one the key is not
    // even created.
    EXPECT_FALSE(prefs().hasKey("display_index"));
}

TEST_F(FlowTest, LevelCompleteShowsItsPanelAndCutsTheInputsFromTheNextFrame) {
    useBuild(1);
    start(0);
    ui().OnTrigger_PlayGame();
    // The manager scales the swipe value down by 200, so 100 becomes a steering of 0.5. The frame
    // that follows is what carries it to the vehicle.
    manager().setUserSwipeValue(100);
    engine.frame();
    expectVehicleInputs(kMinimumCarSpeed, 0.5f);

    LogCapture log;
    manager().Execute_LevelCompleteActions();
    EXPECT_TRUE(log.contains(LogLevel::Info, "Execute_LevelCompleteActions"));
    EXPECT_EQ(manager().currentGameState, GameManager::GameState::level_complete);
    expectPanels(false, true, false);
    EXPECT_FALSE(swipe().isEnableSwipeControl);
    // Completing a level turns swipe control off but leaves the last inputs on the vehicle; the
    // next frame's update is what writes the zeros. Failing a level, tested below, clears them
    // within the call.
    expectVehicleInputs(kMinimumCarSpeed, 0.5f);

    // Several frames are run to show that the inputs stay at zero and are not restored by a later
    // update.
    for (int i = 0; i < 3; ++i) {
        engine.frame();
        expectVehicleInputs(0.0f, 0.0f);
    }
}

TEST_F(FlowTest, LevelFailedShowsItsPanelAndCutsTheInputsAtOnce) {
    useBuild(1);
    start(0);
    ui().OnTrigger_PlayGame();
    manager().setUserSwipeValue(-100);
    engine.frame();
    expectVehicleInputs(kMinimumCarSpeed, -0.5f);

    LogCapture log;
    manager().Execute_LevelFailedActions();
    EXPECT_TRUE(log.contains(LogLevel::Info, "Execute_LevelFailedActions"));
    EXPECT_EQ(manager().currentGameState, GameManager::GameState::level_failed);
    expectPanels(false, false, true);
    EXPECT_FALSE(swipe().isEnableSwipeControl);
    // No frame has run since the failure, so these zeros were written by the call itself, both on
    // the vehicle and in the manager's own copies.
    expectVehicleInputs(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(manager()._VerticalInput(), 0.0f);
    EXPECT_FLOAT_EQ(manager()._HorizontalInput(), 0.0f);
}

struct SteeringCase {
    const char* name;
    float pixels;       // pointer movement in one frame
    float steering;     // the game manager's value, passed on unclamped
    float vehicleInput; // what the vehicle driver keeps after its own clamp
};

class FlowSteering : public FlowTest, public testing::WithParamInterface<SteeringCase> {};

TEST_P(FlowSteering, SteersByThePointersSpeedAndStopsWhenHeldStillOrReleased) {
    const SteeringCase& c = GetParam();
    useBuild(1);
    start(0);
    ui().OnTrigger_PlayGame();

    const Vector2 pressed{500.0f, 900.0f};
    // The frame of the press has no earlier position to measure from, so it must give no steering,
    // however far from the origin the finger lands.
    engine.input().pointerDown(pressed);
    engine.frame();
    EXPECT_FLOAT_EQ(manager().swipeValue, 0.0f);

    // The pointer also moves 10 pixels vertically, which must not show up in the difference.
    const Vector2 moved{pressed.x + c.pixels, pressed.y + 10.0f};
    engine.input().pointerMove(moved);
    engine.frame();
    EXPECT_FLOAT_EQ(swipe()._diff, c.pixels);
    EXPECT_FLOAT_EQ(manager().swipeValue, c.steering);
    expectVehicleInputs(kMinimumCarSpeed, c.vehicleInput);

    // Nothing moved since the last frame, so the steering drops to zero although the finger is
    // still away from where it was pressed.
    engine.frame();
    EXPECT_FLOAT_EQ(manager().swipeValue, 0.0f);
    expectVehicleInputs(kMinimumCarSpeed, 0.0f);

    // Moving the same distance again gives the same steering. Measuring from the press point would
    // give double, 16 pixels instead of 8 in the first case.
    engine.input().pointerMove({moved.x + c.pixels, moved.y});
    engine.frame();
    EXPECT_FLOAT_EQ(manager().swipeValue, c.steering);
    // The release comes with a further jump of twice the step, and that movement has to be dropped
    // instead of steering the car one last time.
    engine.input().pointerUp({moved.x + 3.0f * c.pixels, moved.y});
    engine.frame();
    EXPECT_FALSE(swipe()._touchBegin);
    EXPECT_FLOAT_EQ(manager().swipeValue, 0.0f);
    expectVehicleInputs(kMinimumCarSpeed, 0.0f);
}

// Steering comes to a quarter of the pixels moved in a default frame: 8 gives 2, 2 gives 0.5 and
// -3 gives -0.75. Only the first exceeds the vehicle's range and is cut to 1.
INSTANTIATE_TEST_SUITE_P(Cases, FlowSteering,
                         testing::Values(SteeringCase{"EightPixelsRightSteersTwo", 8.0f, 2.0f, 1.0f},
                                         SteeringCase{"TwoPixelsRightSteersHalf", 2.0f, 0.5f, 0.5f},
                                         SteeringCase{"ThreePixelsLeftSteersLeft", -3.0f, -0.75f, -0.75f}),
                         [](const testing::TestParamInfo<SteeringCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FlowTest, WithSwipeControlOffTheCarGetsNoThrottleOrSteeringEveryFrame) {
    useBuild(1);
    start(0);
    // The vehicle starts with other inputs, so the zeros below prove that the manager overwrites
    // them and does not merely leave them untouched.
    vehicle().setVerticalInput(0.8f);
    vehicle().setHorizontalInput(-0.4f);

    engine.input().pointerDown({100.0f, 100.0f});
    for (int i = 1; i <= 4; ++i) {
        engine.frame();
        expectVehicleInputs(0.0f, 0.0f);
        EXPECT_FLOAT_EQ(manager()._VerticalInput(), 0.0f);
        EXPECT_FLOAT_EQ(manager()._HorizontalInput(), 0.0f);
        engine.input().pointerMove({100.0f + 20.0f * i, 100.0f});
    }
    // The steering value still follows the finger; it just does not reach the car.
    EXPECT_FLOAT_EQ(manager().swipeValue, 5.0f);
}

TEST_F(FlowTest, ResponseListsSetThePropertiesByName) {
    useBuild(1);
    start(0);
    const TypeInfo& managerType = Registry::typeOf<GameManager>();
    auto invoke = [](const TypeInfo& type, Identified& target, const char* name, Argument argument) {
        // Entry points are found by their exact text, so renaming a property still compiles but
        // makes this lookup return null. Streaming the name into the assertion shows which one is
        // gone.
        const MethodInfo* entry = type.entryPoint(name);
        ASSERT_NE(entry, nullptr) << name;
        entry->invoke(&target, argument);
    };

    invoke(managerType, manager(), "userSwipeValue", 100.0f);
    EXPECT_FLOAT_EQ(manager().swipeValue, 0.5f);
    invoke(managerType, manager(), "MinimumCarSpeed", 0.9f);
    EXPECT_FLOAT_EQ(manager().minimumCarSpeed, 0.9f);
    invoke(managerType, manager(), "_HorizontalInput", 0.3f);
    invoke(managerType, manager(), "_VerticalInput", 0.7f);
    EXPECT_FLOAT_EQ(manager().horizontalInput, 0.3f);
    EXPECT_FLOAT_EQ(manager().verticalInput, 0.7f);
    // No frame runs in between, so the two input setters must pass their values to the vehicle
    // directly.
    expectVehicleInputs(0.7f, 0.3f);
    invoke(Registry::typeOf<SwipeDetector>(), swipe(), "IsEnableSwipeControl", true);
    EXPECT_TRUE(swipe().isEnableSwipeControl);

    const FieldInfo* state = managerType.field("currentGameState");
    ASSERT_NE(state, nullptr);
    // The registered names have to match the enumeration in number and order, because a state's
    // value is used as the index into the list.
    ASSERT_EQ(state->enumNames.size(), static_cast<size_t>(GameManager::kGameStateCount));
    for (int32_t i = 0; i < GameManager::kGameStateCount; ++i)
        EXPECT_EQ(state->enumNames[i], GameManager::stateName(static_cast<GameManager::GameState>(i)));
}

TEST_F(FlowTest, TheNewestGameManagerAndTheFirstInterfaceControllerAreTheSingletons) {
    GameManager& older = build<GameManager>("OlderManager");
    UiController& firstUi = build<UiController>("FirstInterface");
    GameManager& newer = build<GameManager>("NewerManager");
    build<UiController>("SecondInterface");
    // Loops over a copy of the root list, so a change to the list during waking cannot disturb the
    // loop. The result depends on the order of waking: a later manager replaces the earlier one,
    // while a later interface controller leaves the first in place.
    for (SceneObject* root : std::vector<SceneObject*>(scene.roots))
        engine.wake(*root);

    EXPECT_NE(&older, &newer);
    EXPECT_EQ(GameManager::Instance(), &newer);
    EXPECT_EQ(UiController::Instance(), &firstUi);
}

TEST_F(FlowTest, ALevelWithoutItsPartsDoesNothingForThem) {
    // There is no vehicle driver and no interface controller here, so the calls below run without
    // anything to steer or any panel to show.
    GameManager& lone = build<GameManager>("GameManager");
    build<SwipeDetector>("SwipeDetector");
    for (SceneObject* root : std::vector<SceneObject*>(scene.roots))
        engine.wake(*root);
    ASSERT_EQ(GameManager::Instance(), &lone);
    EXPECT_EQ(UiController::Instance(), nullptr);

    lone.set_HorizontalInput(0.4f);
    // The manager keeps the value in its own field even when there is no vehicle to pass it to.
    EXPECT_FLOAT_EQ(lone.horizontalInput, 0.4f);
    lone.Execute_LevelCompleteActions();
    lone.Execute_LevelFailedActions();
    engine.input().pointerDown({10.0f, 10.0f});
    engine.runFrames(2);
    // The failed call came last and its state holds, so an earlier completion does not block a
    // later failure.
    EXPECT_EQ(lone.currentGameState, GameManager::GameState::level_failed);
}

} // namespace
} // namespace seaside::game::test
