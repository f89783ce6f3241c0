// Records of the run (scene loads, analytics reports, animator triggers, sounds, haptics): each
// keeps its latest entries in order and counts every entry, so a long run keeps a flat memory.
#include "engine_fixture.h"
#include "platform/audio/audio.h"
#include "platform/core/recent_entries.h"
#include "platform/reflect/platform_types.h"
#include "platform/services/analytics.h"
#include "platform/services/animator.h"
#include "platform/services/haptics.h"

#include <functional>

namespace seaside {
namespace {

// Checks the bounded record type by itself, then the records the engine's services keep. The
// container tests push consecutive integers, so the kept values show directly which entries were
// forgotten. The engine test describes each record as a row of functions that add, count and read
// entries, and runs them all through one loop. In both, the total covers every push while the size
// stays within the capacity, and dropped is the difference.
TEST(RecentEntries, KeepsTheLatestInOrderAndCountsEveryEntry) {
    struct Case {
        size_t capacity;
        int pushes;
        std::vector<int> kept;
    };
    // A capacity of 0 keeps nothing yet still counts: two pushes give a total of 2 and 2 dropped.
    const Case cases[] = {
        {3, 0, {}}, {3, 2, {0, 1}}, {3, 3, {0, 1, 2}}, {3, 7, {4, 5, 6}}, {1, 4, {3}}, {0, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", " << c.pushes << " pushed");
        RecentEntries<int> entries(c.capacity);
        for (int i = 0; i < c.pushes; ++i) entries.push(i);
        EXPECT_EQ(entries, c.kept);
        EXPECT_EQ(entries.total(), c.pushes);
        // For capacity 3 and 7 pushes, 4, 5 and 6 are kept and 7 - 3 = 4 are dropped.
        EXPECT_EQ(entries.dropped(), c.pushes - static_cast<int64_t>(c.kept.size()));
    }
}

TEST(RecentEntries, LoweringTheCapacityForgetsTheOldestAndClearStartsTheCountAgain) {
    RecentEntries<int> entries(4);
    for (int i = 0; i < 6; ++i) entries.push(i);
    // Six pushes into four places have already dropped 0 and 1; shrinking to two drops 2 and 3 as
    // well, which makes the four expected below.
    entries.setCapacity(2);
    EXPECT_EQ(entries, (std::vector<int>{4, 5}));
    EXPECT_EQ(entries.dropped(), 4);
    // The lowered capacity has to hold for later pushes too, so 4 gives way to 6.
    entries.push(6);
    EXPECT_EQ(entries, (std::vector<int>{5, 6}));
    entries.clear();
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(entries.total(), 0);
    EXPECT_EQ(entries.dropped(), 0);
}

class RecordsTest : public testing::Test {
protected:
    // The quiet switch is static and outlives the fixture, so the destructor turns it off again
    // for the tests that follow.
    RecordsTest() {
        registerPlatformTypes();
        Log::setQuiet(true);
    }
    ~RecordsTest() override { Log::setQuiet(false); }

    LogCapture log;
};

// Each record gets one entry per frame for more frames than it keeps: it must hold the latest
// `kRecentEntries`, the first of them made on frame `kExtra`, and count the rest as dropped.
TEST_F(RecordsTest, EveryRecordKeepsItsLatestEntriesAndCountsTheRest) {
    constexpr int kExtra = 3;
    // One row for each record; the functions take the engine as an argument because the table is
    // built before any engine exists.
    struct Record {
        const char* name;
        std::function<void(Engine&)> add;
        std::function<size_t(Engine&)> kept;
        std::function<int64_t(Engine&)> dropped;
        std::function<int64_t(Engine&)> first; // frame (scene loads: build index) of the first kept
        int64_t expectedFirst;
    };
    // The rows capture these two variables by reference, so they see the objects assigned later in
    // the loop. They are null until then and must be set again for each new engine.
    Animator* animator = nullptr;
    AudioClip* tick = nullptr;
    const Record records[] = {
        {"animations", [&](Engine&) { animator->SetTrigger("anim_run"); },
         [](Engine& e) { return e.animations().entries().size(); },
         [](Engine& e) { return e.animations().dropped(); },
         [](Engine& e) { return e.animations().entries().front().frame; }, kExtra},
        {"sounds", [&](Engine& e) { e.audio().play(*tick, "ticker"); },
         [](Engine& e) { return e.audio().record().size(); },
         [](Engine& e) { return e.audio().record().dropped(); },
         [](Engine& e) { return e.audio().record().front().frame; }, kExtra},
        {"haptic pulses", [](Engine& e) { e.haptics().play(HapticKind::Light); },
         [](Engine& e) { return e.haptics().pulses().size(); },
         [](Engine& e) { return e.haptics().pulses().dropped(); },
         [](Engine& e) { return e.haptics().pulses().front().frame; }, kExtra},
        {"haptic feedback",
         [](Engine& e) {
             // Enabling is repeated on each call because a row has no separate set-up step, and it
             // must come before the feedback.
             e.haptics().plugin().setEnabled(true);
             e.haptics().plugin().feedback(HapticFeedback::Success);
         },
         [](Engine& e) { return e.haptics().plugin().calls().size(); },
         [](Engine& e) { return e.haptics().plugin().calls().dropped(); },
         [](Engine& e) { return e.haptics().plugin().calls().front().frame; }, kExtra},
        {"vibrator", [](Engine& e) { e.haptics().vibrator().vibrate(20); },
         [](Engine& e) { return e.haptics().vibrator().calls().size(); },
         [](Engine& e) { return e.haptics().vibrator().calls().dropped(); },
         [](Engine& e) { return e.haptics().vibrator().calls().front().frame; }, kExtra},
        {"analytics", [](Engine& e) { e.analytics().gameStarted(); },
         [](Engine& e) { return e.analytics().reports().size(); },
         [](Engine& e) { return e.analytics().reports().dropped(); },
         [](Engine& e) { return e.analytics().reports().front().frame; }, kExtra},
        // Scene loads in turn of a three-scene build: the first kept is the load of kExtra % 3.
        {"scene loads", [](Engine& e) { e.loadScene(static_cast<int>(e.time().frameCount % 3)); },
         [](Engine& e) { return e.scenesLoaded().size(); },
         [](Engine& e) { return e.scenesLoaded().dropped(); },
         [](Engine& e) { return int64_t{e.scenesLoaded().front()}; }, kExtra % 3},
    };
    for (const Record& record : records) {
        SCOPED_TRACE(record.name);
        // A fresh engine for each row starts frame numbers and counts from the beginning, so no
        // row sees entries left by another.
        Engine run{EngineConfig{.memoryPrefs = true, .memoryAnalytics = true}};
        // The scenes have no content; their builder only reports success, since this test needs
        // nothing but the fact of a load.
        const auto empty = [](Engine&, Scene&) { return true; };
        run.setBuild({{"A", "a.scene.json", empty}, {"B", "b.scene.json", empty}, {"C", "c.scene.json", empty}});
        // Both objects belong to this run's engine, so the pointers from the previous pass must
        // not be used past this point.
        animator = &run.createObject("girl").addComponent<Animator>();
        tick = &run.assets().create<AudioClip>("Sound_Tick");
        // Adding before the frame puts entry i on frame i. With three entries too many, those of
        // frames 0, 1 and 2 are pushed out and frame 3 is the oldest left.
        for (size_t i = 0; i < kRecentEntries + kExtra; ++i) {
            record.add(run);
            run.frame();
        }
        EXPECT_EQ(record.kept(run), kRecentEntries);
        EXPECT_EQ(record.dropped(run), kExtra);
        EXPECT_EQ(record.first(run), record.expectedFirst);
    }
}

} // namespace
} // namespace seaside
