// Materials, the log line, the frame-rate label, vibration and the parallax layer: the swap that
// fires once per call, a shared material recoloured everywhere, the text of the log line, the
// label's smoothing and anchors, the two haptic back ends' tables, and the parallax step.
#include "kit_fixture.h"

#include "kit/getset/Class_DeviceVibration.h"
#include "kit/getset/G_AddSetDebugLog.h"
#include "kit/getset/G_AddSetDrawFPS.h"
#include "kit/getset/G_AddSetMaterial.h"
#include "kit/getset/G_AddSetMaterialColor.h"
#include "kit/getset/G_AddSetParallax_2D.h"
#include "kit/getset/G_AddSetVibration.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/haptics.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

#include <string>

namespace seaside::kit::test {
namespace {

// Covers components whose effect shows somewhere else: on a renderer, in the log, in the UI
// labels, in the haptics record or in a transform. A test builds the component, fills its fields
// and wakes it, and then calls an entry point or runs frames before reading that effect. The
// fields come before waking because several components look up or compute their state at that
// moment, such as the renderer, the text anchor or the sprite width.
class LooksAndFeedbackTest : public KitTest {
protected:
    SceneObject& object(const std::string& name, const Vector3& position = {}) {
        SceneObject& o = engine.createObject(name, &scene);
        o.transform().setPosition(position);
        return o;
    }
};

TEST_F(LooksAndFeedbackTest, TypesShowTheirNamesFieldsAndEntryPoints) {
    const TypeShape shapes[] = {
        {&Registry::typeOf<G_AddSetMaterial>, "Tarvell.GetSet.G_AddSetMaterial",
         {"target", "targetMaterial", "delayTime", "targetEvents", "m_renderer"}, {"OnTriggerSetMaterial"},
         {"TriggerEvents"}},
        {&Registry::typeOf<G_AddSetMaterialColor>, "Tarvell.GetSet.G_AddSetMaterialColor", {"target", "color"},
         {"OnTriggerSetColor"}, {}},
        {&Registry::typeOf<G_AddSetDebugLog>, "Tarvell.GetSet.G_AddSetDebugLog", {"message"},
         {"OnTriggerPrintLogMessage"}, {}},
        {&Registry::typeOf<G_AddSetDrawFPS>, "Tarvell.GetSet.G_AddSetDrawFPS",
         {"selectAlignment", "textColor", "fontSize", "textAnchor", "deltaTime"}, {}, {}},
        {&Registry::typeOf<G_AddSetVibration>, "Tarvell.GetSet.G_AddSetVibration",
         {"selectHapticEngine", "selectImpactType"}, {"OnTriggerPlayVibration"}, {}},
        {&Registry::typeOf<G_AddSetParallax_2D>, "Tarvell.GetSet.G_AddSetParallax_2D",
         {"target", "mainCam", "parallaxEffect", "startPosition", "targetLength"}, {}, {}},
    };
    for (const TypeShape& shape : shapes) expectShape(shape, "_Tarvell/GetSet/");
    // These fields are filled in while running, from the target, the alignment, the frame time or
    // the sprite. They must be marked as runtime state, apart from the settings a scene supplies.
    const std::pair<const TypeInfo&, const char*> state[] = {
        {Registry::typeOf<G_AddSetMaterial>(), "m_renderer"},
        {Registry::typeOf<G_AddSetDrawFPS>(), "textAnchor"},
        {Registry::typeOf<G_AddSetDrawFPS>(), "deltaTime"},
        {Registry::typeOf<G_AddSetParallax_2D>(), "startPosition"},
        {Registry::typeOf<G_AddSetParallax_2D>(), "targetLength"},
    };
    for (const auto& [type, field] : state) EXPECT_TRUE(type.field(field)->runtimeOnly) << field;
    // Built outside the engine and never woken, so the values read here are the plain field
    // defaults.
    const G_AddSetDrawFPS fps;
    EXPECT_EQ(fps.textColor, (Color{0, 1, 1, 1}));
    EXPECT_EQ(fps.fontSize, 10);
}

// ---- Materials ----------------------------------------------------------------------------------

TEST_F(LooksAndFeedbackTest, EachMaterialSwapSchedulesItsOwnResponse) {
    Material& glow = engine.assets().create<Material>("M_Glow");
    SceneObject& lamp = object("Lamp");
    auto& renderer = lamp.addComponent<MeshRenderer>();
    auto& swap = build<G_AddSetMaterial>("Switch");
    swap.target = &lamp;
    swap.targetMaterial = &glow;
    swap.delayTime.constantValue = 0.5f;
    callProbe(swap.targetEvents);
    wake(swap);
    // Waking has already resolved the renderer from the target. Later swaps go through this stored
    // reference.
    EXPECT_EQ(swap.m_renderer.get(), &renderer);

    const double first = now();
    // The material changes within the call itself; the delay applies to the responses alone.
    swap.OnTriggerSetMaterial();
    EXPECT_EQ(renderer.material(), &glow);
    run(0.2);
    const double second = now();
    // This call comes 0.2 s after the first, while the first response is still waiting out its 0.5
    // s. Both must run, at about 0.5 s and 0.7 s from the start, so a new call neither replaces
    // nor drops the one that is pending.
    swap.OnTriggerSetMaterial();
    run(1);
    ASSERT_EQ(probe.count(), 2);
    expectDueAt(probe.times[0], first, 0.5);
    expectDueAt(probe.times[1], second, 0.5);
}

TEST_F(LooksAndFeedbackTest, AMaterialSwapWithoutTargetRendererOrMaterialDoesNothing) {
    Material& glow = engine.assets().create<Material>("M_Glow");
    SceneObject& bare = object("Bare");
    SceneObject& lamp = object("Lamp");
    struct Case {
        const char* name;
        SceneObject* target;
        Material* material;
    };
    // Each case leaves out one of the three things a swap needs. The responses must stay silent
    // too, since they announce a swap that took place.
    for (const Case& c : {Case{"no target", nullptr, &glow}, Case{"no renderer", &bare, &glow},
                          Case{"no material", &lamp, nullptr}}) {
        SCOPED_TRACE(c.name);
        // The lamp gets its renderer when its own case comes round, so the missing material is all
        // that is wrong there.
        if (c.target == &lamp && !lamp.getComponent<MeshRenderer>()) lamp.addComponent<MeshRenderer>();
        auto& swap = build<G_AddSetMaterial>("Switch");
        swap.target = c.target;
        swap.targetMaterial = c.material;
        callProbe(swap.targetEvents);
        wake(swap);
        swap.OnTriggerSetMaterial();
        run(0.5);
        EXPECT_EQ(probe.count(), 0);
        if (c.target == &lamp) {
            EXPECT_EQ(lamp.getComponent<MeshRenderer>()->material(), nullptr);
        }
    }
    // The renderer is the one the target had on creation.
    auto& late = build<G_AddSetMaterial>("Late");
    late.target = &bare;
    late.targetMaterial = &glow;
    wake(late);
    // The renderer arrives after waking, when the lookup has already come back empty. The call
    // does not look again, so the new renderer keeps its empty material although target and
    // material are both set.
    auto& added = bare.addComponent<MeshRenderer>();
    late.OnTriggerSetMaterial();
    EXPECT_EQ(added.material(), nullptr);
}

TEST_F(LooksAndFeedbackTest, RecolouringASharedMaterialChangesEveryRendererThatShowsIt) {
    Material& paint = engine.assets().create<Material>("M_Paint");
    SceneObject& a = object("A");
    SceneObject& b = object("B");
    SceneObject& own = object("Own copy");
    for (SceneObject* o : {&a, &b, &own}) o->addComponent<MeshRenderer>().setMaterial(&paint);
    // Setting a colour on one renderer detaches it from the shared material by giving it a copy.
    // That is why the later change to the shared material reaches a and b but leaves this one
    // blue.
    own.getComponent<MeshRenderer>()->setColor({0, 0, 1, 1});
    auto& recolour = build<G_AddSetMaterialColor>("Recolour");
    recolour.target = &paint;
    recolour.color = {1, 0.5f, 0, 1};
    wake(recolour);
    // The component writes to the material asset and knows no renderers; a and b change because
    // they display that asset.
    recolour.OnTriggerSetColor();
    EXPECT_EQ(a.getComponent<MeshRenderer>()->color(), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(b.getComponent<MeshRenderer>()->color(), (Color{1, 0.5f, 0, 1}));
    // A renderer recoloured on its own shows its copy.
    EXPECT_EQ(own.getComponent<MeshRenderer>()->color(), (Color{0, 0, 1, 1}));

    // Black differs from the colour already on the material, so a write through the old target
    // would show up in the last check.
    recolour.target = nullptr;
    recolour.color = {0, 0, 0, 1};
    recolour.OnTriggerSetColor();
    EXPECT_EQ(paint.color, (Color{1, 0.5f, 0, 1}));
}

// ---- Log line -----------------------------------------------------------------------------------

TEST_F(LooksAndFeedbackTest, TheLogLineNamesTheObjectThenTheMessage) {
    auto& logger = build<G_AddSetDebugLog>("Gate");
    logger.message.constantValue = "Open";
    wake(logger);
    // Capturing starts after waking, so the single line expected below comes from the entry point.
    LogCapture log;
    logger.OnTriggerPrintLogMessage();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, "Gate (SceneObject) : Open");
    // The part before the colon is the object's own text form, which ties the log format to
    // toString().
    EXPECT_EQ(logger.object().toString(), "Gate (SceneObject)");
}

// ---- Frame-rate label ---------------------------------------------------------------------------

TEST_F(LooksAndFeedbackTest, TheFrameRateLabelSettlesOnTheSteadyFrameTime) {
    // A rate of 50 gives steps of 0.02 s, the value the smoothed frame time has to approach.
    engine.time().targetFrameRate = 50;
    engine.input().setScreenSize(800, 600);
    auto& fps = build<G_AddSetDrawFPS>("FPS");
    fps.selectAlignment = G_AddSetDrawFPS::alignmentType::LowerRight;
    fps.fontSize = 24;
    wake(fps);
    // No frame has been measured yet, so the smoothed time is 0 and its reciprocal prints as inf.
    // The label must cope with being asked this early.
    EXPECT_EQ(fps.labelText(), "0.0 ms (inf FPS)");
    engine.runFrames(1);
    // The first frame closes a tenth of the gap from 0.
    EXPECT_EQ(fps.labelText(), "2.0 ms (500 FPS)");
    // Each frame removes a tenth of the remaining gap, so after n frames the value is 0.02 * (1 -
    // 0.9^n). One frame gives 0.002 s, hence 2.0 ms and 500 FPS. After 301 frames the gap left is
    // far below the tolerance of the next check.
    engine.runFrames(300);
    EXPECT_NEAR(fps.deltaTime, 0.02f, 1e-6f);
    const std::vector<UiLabel>& labels = engine.ui().labels();
    // One label after 301 frames: the list holds what the latest frame drew and does not grow.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "20.0 ms (50 FPS)");
    // The rectangle covers the whole screen, so the text's place comes from the alignment and not
    // from computed coordinates.
    EXPECT_EQ(labels[0].screenRect, (Rect{0, 0, 800, 600}));
    EXPECT_EQ(labels[0].alignment, TextAlignment::LowerRight);
    EXPECT_EQ(labels[0].fontSize, 24);
    EXPECT_EQ(labels[0].color, (Color{0, 1, 1, 1}));
}

TEST_F(LooksAndFeedbackTest, EachAlignmentPicksItsAnchorAndNothingDrawsNothing) {
    // Choice 0 is Nothing, and choices 1 to 9 map to text alignments 0 to 8, so both enumerations
    // must keep their order. Choice 9, for example, gives alignment 8. Choice 0 shares anchor 0
    // with choice 1, and the two differ in whether a label is drawn.
    for (int32_t choice = 0; choice <= 9; ++choice) {
        SCOPED_TRACE(choice);
        auto& fps = build<G_AddSetDrawFPS>("FPS");
        fps.selectAlignment = static_cast<G_AddSetDrawFPS::alignmentType>(choice);
        wake(fps);
        // Nothing keeps the default anchor, the upper left.
        EXPECT_EQ(fps.textAnchor, static_cast<TextAlignment>(choice == 0 ? 0 : choice - 1));
        engine.runFrames(1);
        EXPECT_EQ(engine.ui().labels().size(), choice == 0 ? 0u : 1u);
        // The object is destroyed and a frame is run, so the label count for the next choice
        // starts from an empty screen.
        engine.destroy(fps.object());
        engine.runFrames(1);
    }
}

// ---- Vibration ----------------------------------------------------------------------------------

struct ImpactCase {
    // The selection under test. The same row is played twice, through the plugin and then through
    // the package, and the next two members hold what each is expected to record.
    G_AddSetVibration::ImpactType impact;
    HapticKind packageKind;          // None: nothing recorded
    std::optional<HapticFeedback> pluginCall;
};

TEST_F(LooksAndFeedbackTest, EachImpactPlaysItsKindThroughEitherBackEnd) {
    using I = G_AddSetVibration::ImpactType;
    // The two back ends do not match row for row. TriggerDefault reaches the plugin but plays
    // nothing through the package, and TriggerVibrate becomes a Soft pulse there.
    const ImpactCase cases[] = {
        {I::Nothing, HapticKind::None, std::nullopt},
        {I::TriggerDefault, HapticKind::None, HapticFeedback::Default},
        {I::TriggerFailure, HapticKind::Failure, HapticFeedback::Failure},
        {I::TriggerSuccess, HapticKind::Success, HapticFeedback::Success},
        {I::TriggerVibrate, HapticKind::Soft, HapticFeedback::Vibrate},
        {I::TriggerWarning, HapticKind::Warning, HapticFeedback::Warning},
        {I::TriggerSelection, HapticKind::Selection, HapticFeedback::Selection},
        {I::TriggerLightImpact, HapticKind::Light, HapticFeedback::LightImpact},
        {I::TriggerMediumImpact, HapticKind::Medium, HapticFeedback::MediumImpact},
        {I::TriggerHeavyImpact, HapticKind::Heavy, HapticFeedback::HeavyImpact},
    };
    Haptics& haptics = engine.haptics();
    int rumbles = 0;
    // Counted over the whole loop and not reset between cases. Nine of the ten rows make a plugin
    // call and each rumbles once, which gives the 9 checked at the end; a rumble from the package
    // half would raise it.
    haptics.setRumbleBackend([&](const Rumble&) { ++rumbles; });
    for (const ImpactCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.impact));
        // Called before its activation, the component still uses the back end of the editor.
        auto& plugin = build<G_AddSetVibration>("Plugin");
        plugin.selectHapticEngine = G_AddSetVibration::HapticEngine::PluginFeedback;
        plugin.selectImpactType = c.impact;
        haptics.clear();
        // Switched off first, so the check after the call shows that the entry point turns the
        // plugin on itself. Even the Nothing row does this.
        haptics.plugin().setEnabled(false);
        plugin.OnTriggerPlayVibration();
        EXPECT_TRUE(haptics.plugin().enabled());
        // The total stays 0 in rows where the plugin does record a call, so it does not include
        // the plugin's calls.
        EXPECT_EQ(haptics.total(), 0);
        ASSERT_EQ(haptics.plugin().calls().size(), c.pluginCall ? 1u : 0u);
        if (c.pluginCall) {
            EXPECT_EQ(haptics.plugin().calls()[0].feedback, *c.pluginCall);
        }

        // Activation switches it to the package, whatever the editor chose.
        wake(plugin);
        EXPECT_EQ(plugin.selectHapticEngine, G_AddSetVibration::HapticEngine::PackageHaptic);
        // Drops the plugin call of the first half, so that the lists below describe the second
        // call alone.
        haptics.clear();
        plugin.OnTriggerPlayVibration();
        EXPECT_TRUE(haptics.plugin().calls().empty());
        ASSERT_EQ(haptics.pulses().size(), c.packageKind == HapticKind::None ? 0u : 1u);
        if (c.packageKind != HapticKind::None) {
            EXPECT_EQ(haptics.pulses()[0].kind, c.packageKind);
            EXPECT_EQ(haptics.pulses()[0].options,
                      (HapticOptions{.fallbackToVibration = false, .controllerRumble = false, .controller = -1}));
        }
        // The package pulse must not fall back to the plain vibrator, in line with the options
        // checked above.
        EXPECT_TRUE(haptics.vibrator().calls().empty());
    }
    // The plugin rumbles while on; the package's kit pulses never rumble a gamepad.
    EXPECT_EQ(rumbles, 9);
}

TEST_F(LooksAndFeedbackTest, AnEngineOfNothingOnlySwitchesThePluginOn) {
    // Deliberately not woken: activation would switch the engine to the package. The engine
    // selection is left at its default.
    auto& none = build<G_AddSetVibration>("None");
    // A real impact is chosen so that the silence below is due to the engine selection and not to
    // the impact.
    none.selectImpactType = G_AddSetVibration::ImpactType::TriggerHeavyImpact;
    none.OnTriggerPlayVibration();
    EXPECT_TRUE(engine.haptics().plugin().enabled());
    EXPECT_EQ(engine.haptics().total(), 0);
    EXPECT_TRUE(engine.haptics().plugin().calls().empty());
    // Off, the plugin ignores its calls.
    engine.haptics().plugin().setEnabled(false);
    engine.haptics().plugin().feedback(HapticFeedback::Success);
    EXPECT_EQ(engine.haptics().plugin().count(HapticFeedback::Success), 0);
}

TEST_F(LooksAndFeedbackTest, TheDeviceVibrationCallsReachTheVibrator) {
    Class_DeviceVibration::Vibrate(engine);
    Class_DeviceVibration::Vibrate(engine, 250);
    // The last argument is the index in the pattern from which it repeats, here the element 50.
    Class_DeviceVibration::Vibrate(engine, {0, 100, 50, 100}, 2);
    Class_DeviceVibration::Cancel(engine);
    EXPECT_TRUE(Class_DeviceVibration::HasVibrator());
    {
        LogCapture log;
        // Index 5 lies outside a pattern of two elements. The request is logged as an error and
        // dropped, so four recorded calls remain from the five attempts.
        Class_DeviceVibration::Vibrate(engine, {0, 100}, 5);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
    const auto& calls = engine.haptics().vibrator().calls();
    ASSERT_EQ(calls.size(), 4u);
    using Kind = Vibrator::Call::Kind;
    EXPECT_EQ(calls[0].kind, Kind::Vibrate);
    EXPECT_EQ(calls[0].milliseconds, Class_DeviceVibration::kDefaultMilliseconds);
    EXPECT_EQ(calls[1].milliseconds, 250);
    EXPECT_EQ(calls[2].kind, Kind::Pattern);
    EXPECT_EQ(calls[2].pattern, (std::vector<int64_t>{0, 100, 50, 100}));
    EXPECT_EQ(calls[2].repeat, 2);
    EXPECT_EQ(calls[3].kind, Kind::Cancel);
}

// ---- Parallax -----------------------------------------------------------------------------------

class ParallaxTest : public LooksAndFeedbackTest {
protected:
    // A layer whose own sprite is `width` wide, following a camera object.
    G_AddSetParallax_2D& layer(float effect, float width, float start = 0) {
        auto& parallax = build<G_AddSetParallax_2D>("Layer");
        // The y and z values are not zero so that the tests can see them survive: the layer moves
        // along x alone.
        parallax.object().transform().setPosition({start, 2, 5});
        parallax.object().addComponent<SpriteRenderer>().size = {width, 4};
        // The layer moves itself here, so the sprite that gives the width and the object that
        // moves are the same one.
        parallax.target = &parallax.object();
        parallax.mainCam = &camera;
        parallax.parallaxEffect.constantValue = effect;
        // Waking comes last because it reads the start position and the sprite width set above.
        wake(parallax);
        return parallax;
    }
    void cameraAt(float x) {
        // One frame follows each camera move, so a test sees exactly one update of the layer per
        // call.
        camera.transform().setPosition({x, 0, -10});
        engine.runFrames(1);
    }
    // The member initialiser runs after the base fixture is built, so the engine and the scene it
    // needs already exist.
    SceneObject& camera = object("Camera");
};

TEST_F(ParallaxTest, TheLayerStepsTwoWidthsAheadWhenTheCameraPassesIt) {
    // With effect 0.5 the layer stands at start + 0.5 * camera x, and r = camera x * (1 - 0.5)
    // says how far the camera has moved relative to it. Camera 40 gives position 20 and r = 20,
    // which equals start + width and is not past it.
    auto& parallax = layer(0.5f, 20);
    EXPECT_EQ(parallax.startPosition, 0);
    EXPECT_EQ(parallax.targetLength, 20);
    cameraAt(40);
    // r = 20 is not past start + width.
    EXPECT_EQ(parallax.startPosition, 0);
    EXPECT_EQ(parallax.object().transform().position(), (Vector3{20, 2, 5}));
    cameraAt(41);
    // Moved with the old start, then r = 20.5 > 20: the new start shows from the next frame.
    EXPECT_EQ(parallax.object().transform().position(), (Vector3{20.5f, 2, 5}));
    EXPECT_EQ(parallax.startPosition, 40);
    // The camera has not moved, but the start is now 40, so the layer shows at 40 + 20.5 = 60.5.
    // This is the step of two widths, one frame late.
    cameraAt(41);
    EXPECT_EQ(parallax.object().transform().position(), (Vector3{60.5f, 2, 5}));
    // Backwards past start - width steps back by two widths.
    cameraAt(39);
    EXPECT_EQ(parallax.startPosition, 0);
    // The step at camera 39 came from r = 19.5 < 40 - 20. Here r = -20.5 < 0 - 20, so the start
    // drops by another 40 to -40.
    cameraAt(-41);
    EXPECT_EQ(parallax.startPosition, -40);
}

TEST_F(ParallaxTest, TheWidthIsTheOwnSpritesWorldWidth) {
    Texture& picture = engine.assets().create<Texture>("T_Hills");
    // Four bytes per pixel, all at 255. Only the picture's width of 200 pixels matters to this
    // test.
    ASSERT_TRUE(picture.setPixels({200, 50, std::vector<uint8_t>(200 * 50 * 4, 255)}));
    auto& parallax = build<G_AddSetParallax_2D>("Hills");
    parallax.object().transform().setLocalScale({2, 1, 1});
    auto& sprite = parallax.object().addComponent<SpriteRenderer>();
    sprite.sprite = &picture;
    // 200 pixels at 10 per unit make 20 units, and the x scale of 2 doubles that to the expected
    // 40.
    sprite.pixelsPerUnit = 10;
    // The target is a different object on purpose: the start position comes from the target's x,
    // while the width comes from the sprite on the component's own object.
    SceneObject& moved = object("Moved", {7, 0, 0});
    parallax.target = &moved;
    wake(parallax);
    EXPECT_EQ(parallax.startPosition, 7);
    EXPECT_FLOAT_EQ(parallax.targetLength, 40);

    // With neither sprite nor target, waking must still succeed and leave both values at 0.
    auto& bare = build<G_AddSetParallax_2D>("Bare");
    wake(bare);
    EXPECT_EQ(bare.targetLength, 0);
    EXPECT_EQ(bare.startPosition, 0);
    // No target or no camera: nothing moves.
    engine.runFrames(1);
    parallax.mainCam = nullptr;
    engine.runFrames(1);
    EXPECT_EQ(moved.transform().position(), (Vector3{7, 0, 0}));
}

TEST_F(ParallaxTest, EffectZeroStaysWithTheWorldAndOneMovesWithTheCamera) {
    // The width of 1000 keeps both layers far from their stepping limits, so the positions show
    // the effect factor alone: 3 + 0 * 12 = 3 and 3 + 1 * 12 = 15.
    auto& still = layer(0, 1000, 3);
    auto& follower = layer(1, 1000, 3);
    cameraAt(12);
    EXPECT_EQ(still.object().transform().position().x, 3);
    EXPECT_EQ(follower.object().transform().position().x, 15);
}

} // namespace
} // namespace seaside::kit::test
