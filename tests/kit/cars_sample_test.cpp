// The sample track (content/kit/cars.build.json): three AI cars lap a stadium loop and swerve
// round the obstacles on its straights while a fourth car rolls in the fenced infield. Every AI
// car must finish two laps within 120 simulated seconds without leaving the road, the same way
// on every run with one seed.
#include "kit_fixture.h"

#include "kit/ai/G_Add_AiCar_Engine.h"
#include "kit/controllers/G_AddCarWheelController.h"
#include "platform/content/content.h"

#include <cmath>
#include <numbers>

namespace seaside::kit::test {
namespace {

// The track's centre line (scripts/make_kit_cars.py): straights at x = +-24 for z in -40..40,
// joined by half circles of radius 24 around (0, +-40); the road is 12 m wide.
constexpr float kRadius = 24, kHalfStraight = 40, kHalfRoad = 6;

float distanceFromCentreLine(const Vector3& p) {
    const float z = std::clamp(p.z, -kHalfStraight, kHalfStraight);
    if (std::abs(p.z) <= kHalfStraight) return std::abs(std::abs(p.x) - kRadius);
    return std::abs(std::hypot(p.x, p.z - z) - kRadius);
}

struct CarRun {
    int laps = 0;
    float worstOffset = 0;
    Vector3 finalPosition;
    bool operator==(const CarRun&) const = default;
};

// The wheel car, steered fully right from 1.5 s on: where it went.
struct WheelCarRun {
    float farthestFromStart = 0;
    float farthestFromCentre = -1e9f; // how far |x| or |z| came past the fence at 14 and 44
    bool operator==(const WheelCarRun&) const = default;
};

std::vector<CarRun> runTrack(uint64_t seed, float seconds, WheelCarRun* wheelCar = nullptr) {
    EngineConfig config = testConfig();
    config.seed = seed;
    Engine engine(config);
    Content content(engine);
    EXPECT_TRUE(content.loadBuild(SEASIDE_SOURCE_DIR "/content/kit/cars.build.json"));
    EXPECT_TRUE(engine.loadSceneNow(0));
    std::vector<G_Add_AiCar_Engine*> cars = engine.findAll<G_Add_AiCar_Engine>();
    EXPECT_EQ(cars.size(), 3u);
    G_AddCarWheelController* player = engine.findFirst<G_AddCarWheelController>();
    EXPECT_NE(player, nullptr);
    const Vector3 playerStart = player->target->transform().position();
    std::vector<CarRun> runs(cars.size());
    std::vector<int32_t> lastNode(cars.size());
    for (size_t i = 0; i < cars.size(); ++i)
        lastNode[i] = cars[i]->currentNode;
    const int frames = static_cast<int>(seconds * 60);
    for (int f = 0; f < frames; ++f) {
        if (f == 90) engine.input().setAxis("Horizontal", 1);
        engine.frame();
        if (wheelCar) {
            const Vector3 at = player->target->transform().position();
            wheelCar->farthestFromStart =
                std::max(wheelCar->farthestFromStart, Vector3::distance(at, playerStart));
            wheelCar->farthestFromCentre =
                std::max({wheelCar->farthestFromCentre, std::abs(at.x) - 14, std::abs(at.z) - 44});
        }
        for (size_t i = 0; i < cars.size(); ++i) {
            const Vector3 at = cars[i]->target->transform().position();
            runs[i].worstOffset = std::max(runs[i].worstOffset, distanceFromCentreLine(at));
            if (cars[i]->currentNode == 0 && lastNode[i] != 0) ++runs[i].laps;
            lastNode[i] = cars[i]->currentNode;
            runs[i].finalPosition = at;
        }
    }
    return runs;
}

TEST(KitCarsSample, EveryAiCarDrivesTwoLapsOnTheRoadTheSameWayEachRun) {
    Log::setQuiet(true);
    registerPlatformTypes();
    registerKitTypes();
    WheelCarRun wheelCar, again;
    const std::vector<CarRun> first = runTrack(7, 120, &wheelCar);
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE("car " + std::to_string(i + 1));
        EXPECT_GE(first[i].laps, 2);
        EXPECT_LT(first[i].worstOffset, kHalfRoad);
    }
    EXPECT_EQ(runTrack(7, 120, &again), first);
    EXPECT_EQ(again, wheelCar);

    // The wheel car rolls off once switched on and circles inside its fence on full lock.
    EXPECT_GT(wheelCar.farthestFromStart, 5);
    EXPECT_LT(wheelCar.farthestFromStart, 20);
    EXPECT_LT(wheelCar.farthestFromCentre, -1);
}

} // namespace
} // namespace seaside::kit::test
