// Particle systems: bursts and rates, lifetimes, the cap, movement under gravity and drag, the
// cone, local and world space, size and colour over life, and a run repeated from its seed.
#include "engine_fixture.h"
#include "platform/content/content.h"
#include "platform/reflect/platform_types.h"
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

namespace seaside {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ParticlesTest : public test::EngineTest {
protected:
    ParticlesTest() { registerPlatformTypes(); }

    // A system that does not start on its own, so each test sets it up first.
    ParticleSystem& system(const std::string& name = "fx") {
        // The object is active, so the new component may start before playOnAwake is cleared.
        // Stop() ends that run, and the Play() a test calls later starts from nothing.
        SceneObject& object = engine.createObject(name);
        ParticleSystem& fx = object.addComponent<ParticleSystem>();
        fx.playOnAwake = false;
        fx.Stop();
        return fx;
    }
};

// One run of the emission test. The lifetimes of 100 s and the cycle of 10 s outlast every case,
// so nothing expires and the expected count is the smaller of cap and burst + rate * seconds.
struct EmissionCase {
    const char* name;
    int32_t burst;
    float rate;
    int32_t cap;
    float seconds;
    int expected;
};

class ParticleEmission : public ParticlesTest, public testing::WithParamInterface<EmissionCase> {};

TEST_P(ParticleEmission, EmitsItsBurstAndRateUpToTheCap) {
    const EmissionCase& c = GetParam();
    ParticleSystem& fx = system();
    fx.burstCount = c.burst;
    fx.rateOverTime = c.rate;
    fx.maxParticles = c.cap;
    fx.duration = 10;
    fx.startLifetime = {100, 100};
    fx.Play();
    // Rounded rather than truncated: 0.5f / kFrame may come out a hair under 30, and a plain cast
    // would then lose a frame.
    const int frames = static_cast<int>(std::lround(c.seconds / kFrame));
    for (int i = 0; i < frames; ++i)
        fx.simulate(kFrame);
    EXPECT_EQ(fx.particleCount(), c.expected);
}

// BurstAndRate gives 10 + 60 * 0.5 = 40, under its cap. BurstAboveTheCap runs zero frames, so its
// 120 pieces come from Play() alone. In NoCap the cap is 0, which admits no piece at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleEmission,
    testing::Values(EmissionCase{"BurstOnly", 25, 0, 200, 0.5f, 25},
                    // 30 a second for one second, owed fractions carried over from frame to frame.
                    EmissionCase{"RateOnly", 0, 30, 200, 1.0f, 30},
                    EmissionCase{"BurstAndRate", 10, 60, 200, 0.5f, 40},
                    EmissionCase{"BurstAboveTheCap", 500, 0, 120, 0.0f, 120},
                    EmissionCase{"RateStopsAtTheCap", 0, 600, 50, 1.0f, 50},
                    EmissionCase{"NoCap", 10, 10, 0, 1.0f, 0}),
    [](const testing::TestParamInfo<EmissionCase>& info) { return std::string(info.param.name); });

TEST_F(ParticlesTest, PiecesLiveTheirLifetimeAndEmissionEndsWithTheCycle) {
    ParticleSystem& fx = system();
    fx.burstCount = 5;
    fx.rateOverTime = 60;
    // The cycle lasts 30 frames and yields the burst of 5 plus 60 * 0.5 = 30, so 35. The last
    // piece leaves at about 0.5 s and dies at about 1.5 s, which the 95 frames in all (1.58 s)
    // outlast.
    fx.duration = 0.5f;
    fx.startLifetime = {1, 1};
    fx.Play();
    for (int i = 0; i < 30; ++i)
        fx.simulate(kFrame);
    EXPECT_FALSE(fx.isPlaying());
    const int emitted = fx.particleCount();
    EXPECT_EQ(emitted, 35);
    for (int i = 0; i < 20; ++i)
        fx.simulate(kFrame);
    EXPECT_EQ(fx.particleCount(), emitted) << "emission has ended, nothing is older than 1 s yet";
    for (int i = 0; i < 45; ++i)
        fx.simulate(kFrame);
    EXPECT_EQ(fx.particleCount(), 0);
}

TEST_F(ParticlesTest, ALoopingSystemBurstsEveryCycle) {
    ParticleSystem& fx = system();
    fx.looping = true;
    fx.burstCount = 4;
    // A cycle is 15 frames, so 60 frames see bursts at 0, 0.25, 0.5, 0.75 and 1 s. The fifth falls
    // on the end of the last step.
    fx.duration = 0.25f;
    fx.startLifetime = {10, 10};
    fx.Play();
    for (int i = 0; i < 60; ++i)
        fx.simulate(kFrame);
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_EQ(fx.particleCount(), 4 * 5);
}

TEST_F(ParticlesTest, StopEndsEmissionAndPlayStartsAfresh) {
    ParticleSystem& fx = system();
    fx.burstCount = 8;
    fx.rateOverTime = 100;
    fx.startLifetime = {10, 10};
    fx.Play();
    fx.simulate(kFrame);
    fx.Stop();
    const int live = fx.particleCount();
    fx.simulate(kFrame);
    EXPECT_EQ(fx.particleCount(), live) << "live pieces stay, no new ones";
    fx.Play();
    // Play() drops the pieces still alive and bursts at once, so the count is 8 with no step
    // taken.
    EXPECT_EQ(fx.particleCount(), 8);
}

TEST_F(ParticlesTest, GravityAndDragMoveAPiece) {
    ParticleSystem& fx = system();
    fx.burstCount = 1;
    fx.coneAngle = 0;
    fx.startSpeed = {6, 6};
    fx.gravity = 10;
    fx.startLifetime = {10, 10};
    fx.Play();
    fx.transform().setPosition({1, 2, 3});  // world space: the piece stays where it was emitted
    fx.simulate(0.5f);
    const Particle& p = fx.particles().front();
    // Velocity is updated before position: 6 - 10 * 0.5 = 1, then 1 * 0.5 = 0.5 up. Moving by the
    // old velocity would give 3.
    EXPECT_NEAR(p.velocity.y, 6 - 10 * 0.5f, 1e-4f);
    EXPECT_NEAR(p.position.y, 0.5f * 1.0f, 1e-4f);
    EXPECT_NEAR(p.position.x, 0, 1e-4f);

    fx.drag = 1;
    fx.gravity = 0;
    // In one step drag takes the share drag * dt off the velocity: 1 * (1 - 1 * 0.25) = 0.75.
    // Exponential decay would give 0.78 and miss the tolerance.
    fx.simulate(0.25f);
    EXPECT_NEAR(fx.particles().front().velocity.y, 1.0f * 0.75f, 1e-4f);
}

TEST_F(ParticlesTest, PiecesLeaveWithinTheConeAroundTheObjectsUpAxis) {
    for (const float cone : {0.0f, 30.0f, 180.0f}) {
        ParticleSystem& fx = system();
        fx.transform().setEulerAngles({90, 0, 0});  // up turned to +z
        fx.burstCount = 300;
        fx.maxParticles = 300;
        // The angle is measured from the axis to the edge, so 180 covers every direction. The
        // pieces are read straight after Play(), before a step can bend their velocities.
        fx.coneAngle = cone;
        fx.startSpeed = {1, 1};
        fx.Play();
        float widest = 0, lowestZ = 1;
        for (const Particle& p : fx.particles()) {
            const Vector3 along = fx.transform().up();
            // A start speed of 1 makes the dot product the cosine of the angle. Rounding can push
            // it just past 1, where acos gives NaN, hence the clamp; 57.29578 turns radians into
            // degrees.
            widest = std::max(widest, std::acos(std::clamp(Vector3::dot(p.velocity, along), -1.0f, 1.0f)) * 57.29578f);
            lowestZ = std::min(lowestZ, p.velocity.z);
        }
        EXPECT_LE(widest, cone + 0.1f) << cone;
        if (cone == 180.0f) {
            EXPECT_LT(lowestZ, -0.5f) << "a full cone reaches backwards";
        }
        if (cone == 0.0f) {
            EXPECT_NEAR(widest, 0, 0.1f);
        }
    }
}

TEST_F(ParticlesTest, LocalPiecesMoveWithTheObjectWorldOnesStay) {
    ParticleSystem& local = system("local");
    ParticleSystem& world = system("world");
    local.simulationSpace = ParticleSpace::Local;
    for (ParticleSystem* fx : {&local, &world}) {
        fx->burstCount = 1;
        fx->startSpeed = {0, 0};
        fx->gravity = 0;
        fx->startLifetime = {10, 10};
        // The piece has to be emitted before the move: emitted after it, it would be at x = 5 in
        // both spaces.
        fx->Play();
        fx->transform().setPosition({5, 0, 0});
        fx->simulate(kFrame);
    }
    EXPECT_NEAR(local.worldPosition(local.particles().front()).x, 5, 1e-5f);
    EXPECT_NEAR(world.worldPosition(world.particles().front()).x, 0, 1e-5f);
}

TEST_F(ParticlesTest, SizeAndColourChangeOverLifeTimesPaletteAndMaterial) {
    ParticleSystem& fx = system();
    fx.burstCount = 1;
    fx.startLifetime = {2, 2};
    fx.startSize = 1;
    fx.endSize = 0;
    fx.startColor = {1, 1, 1, 1};
    fx.endColor = {0, 0, 0, 0};
    fx.palette = {{0.5f, 1, 1, 1}};
    fx.setColor({1, 0.5f, 1, 1});
    fx.Play();
    // 0.5 s of a 2 s life is a fraction of 0.25, so size and colour stand at 0.75. Red is then
    // 0.75 * 0.5 (palette) * 1 (material), green 0.75 * 1 * 0.5.
    fx.simulate(0.5f);
    const Particle& p = fx.particles().front();
    EXPECT_NEAR(ParticleSystem::lifeFraction(p), 0.25f, 1e-5f);
    EXPECT_NEAR(fx.sizeOf(p), 0.75f, 1e-5f);
    const Color c = fx.colorOf(p);
    EXPECT_NEAR(c.r, 0.75f * 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.75f * 0.5f, 1e-5f);
    EXPECT_NEAR(c.a, 0.75f, 1e-5f);
}

TEST_F(ParticlesTest, APaletteGivesEveryColourAndTheSameSeedTheSamePieces) {
    const auto run = [](uint64_t seed) {
        Engine engine{EngineConfig{.seed = seed, .memoryPrefs = true}};
        ParticleSystem& fx = engine.createObject("fx").addComponent<ParticleSystem>();
        fx.Stop();
        fx.burstCount = 60;
        fx.palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        fx.emitRadius = 2;
        fx.startSpeed = {1, 5};
        fx.Play();
        fx.simulate(0.1f);
        std::vector<std::tuple<float, float, float, float>> pieces;
        // The weights 1, 2 and 4 turn each palette colour into a different number (red 1, green 2,
        // blue 4), so counting distinct values counts colours.
        for (const Particle& p : fx.particles())
            pieces.emplace_back(p.position.x, p.position.y, p.position.z, p.tint.r + 2 * p.tint.g + 4 * p.tint.b);
        return pieces;
    };
    const auto first = run(11);
    EXPECT_EQ(first, run(11));
    EXPECT_NE(first, run(12));
    std::set<float> colours;
    for (const auto& piece : first)
        colours.insert(std::get<3>(piece));
    EXPECT_EQ(colours.size(), 3u);
}

TEST_F(ParticlesTest, ActivationPlaysWhenPlayOnAwakeAndTheFrameSteps) {
    SceneObject& object = engine.createObject("fx");
    // Inactive while it is being set up, so that activation finds the fields already filled in.
    // The burst is there before any frame runs.
    object.setActive(false);
    ParticleSystem& fx = object.addComponent<ParticleSystem>();
    fx.burstCount = 12;
    fx.startLifetime = {0.5f, 0.5f};
    object.setActive(true);
    EXPECT_EQ(fx.particleCount(), 12);
    engine.runFrames(40);
    EXPECT_EQ(fx.particleCount(), 0) << "the engine's frames age the pieces";
}

TEST_F(ParticlesTest, LoadsFromASceneWithItsFields) {
    namespace fs = std::filesystem;
    // mkdtemp writes the unique name over the X's in place, so it needs a mutable buffer, and root
    // can be taken only afterwards.
    std::string pattern = (fs::temp_directory_path() / "seaside_particles_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "scenes");
    std::ofstream(root / "build.json") << R"({ "format": 1, "scenes": ["scenes/main.scene.json"] })";
    std::ofstream(root / "scenes/main.scene.json") << R"({ "format": 1, "objects": [ { "name": "Confetti",
      "components": [ { "type": "ParticleSystem", "burstCount": 7, "startSpeed": [2, 3],
        "palette": [[1, 0, 0], [0, 0, 1]], "simulationSpace": "Local", "maxParticles": 50 } ] } ] })";

    Engine local(EngineConfig{.memoryPrefs = true, .memoryAnalytics = true});
    Content content(local);
    const bool loaded = content.loadBuild(root / "build.json") && local.loadSceneNow(0);
    // Removed before the assertion, which would leave the test on failure and keep the directory.
    fs::remove_all(root);
    ASSERT_TRUE(loaded);
    ParticleSystem* fx = local.findByName("Confetti")->getComponent<ParticleSystem>();
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->particleCount(), 7) << "it plays on activation";
    EXPECT_EQ(fx->simulationSpace, ParticleSpace::Local);
    EXPECT_EQ(fx->palette.size(), 2u);
    EXPECT_EQ(fx->startSpeed, (Vector2{2, 3}));
    EXPECT_EQ(fx->maxParticles, 50);
}

} // namespace
} // namespace seaside
