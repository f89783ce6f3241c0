// Input: pointer edges over frames, touches and the primary touch, events injected during a frame,
// the named axes and the screen size.
#include "engine_fixture.h"

#include <cmath>
#include <fmt/format.h>

namespace seaside::test {
namespace {

enum class Op { Down, Move, Up, TouchDown, TouchMove, TouchUp, TouchCancel };

// One event as data, so that cases can be written as tables. The id matters for touch events only,
// and a cancel uses no position.
struct Injected {
    Op op;
    float x = 0, y = 0;
    int id = 0;
};

// Hands the event to the input, which keeps it until the next frame; what describe returns does
// not change before then.
void inject(Input& input, const Injected& e) {
    switch (e.op) {
    case Op::Down:
        input.pointerDown({e.x, e.y});
        break;
    case Op::Move:
        input.pointerMove({e.x, e.y});
        break;
    case Op::Up:
        input.pointerUp({e.x, e.y});
        break;
    case Op::TouchDown:
        input.touchDown(e.id, {e.x, e.y});
        break;
    case Op::TouchMove:
        input.touchMove(e.id, {e.x, e.y});
        break;
    case Op::TouchUp:
        input.touchUp(e.id, {e.x, e.y});
        break;
    case Op::TouchCancel:
        // Carries no position, so the touch ends where it last was: down at 5,5 and then cancelled
        // reads "Canceled 5,5".
        input.touchCancel(e.id);
        break;
    }
}

Injected down(float x, float y) {
    return {Op::Down, x, y};
}
Injected move(float x, float y) {
    return {Op::Move, x, y};
}
Injected up(float x, float y) {
    return {Op::Up, x, y};
}
Injected touchDown(int id, float x, float y) {
    return {Op::TouchDown, x, y, id};
}
Injected touchMove(int id, float x, float y) {
    return {Op::TouchMove, x, y, id};
}
Injected touchUp(int id, float x, float y) {
    return {Op::TouchUp, x, y, id};
}
Injected touchCancel(int id) {
    return {Op::TouchCancel, 0, 0, id};
}

// The enum value is the index, so the names must stay in the order of TouchPhase. The array is
// local, but the returned pointer is to a string literal and stays valid.
const char* phaseName(TouchPhase phase) {
    constexpr const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return names[static_cast<int>(phase)];
}

// "pressed held @10,20 [0 Began 10,20]": the pointer's flags ("up" when none), its position and
// the touches in order.
std::string describe(const Input& input) {
    // Each flag brings its own trailing space, so "pressed held " joins directly to "@10,20". In
    // the frame of a release the text says "released" and not "up", since "up" stands in only when
    // no flag is set.
    std::string flags;
    if (input.pointerPressedThisFrame()) flags += "pressed ";
    if (input.pointerReleasedThisFrame()) flags += "released ";
    if (input.pointerHeld()) flags += "held ";
    if (flags.empty()) flags = "up ";
    // Whole numbers print without a fraction, which is how the expected strings are written.
    std::string out = fmt::format("{}@{},{}", flags, input.pointerPosition().x, input.pointerPosition().y);
    if (!input.touches().empty()) {
        out += " [";
        for (size_t i = 0; i < input.touches().size(); ++i) {
            const Touch& t = input.touches()[i];
            // The separator goes before each touch but the first, which gives "0 Ended 12,12; 1
            // Stationary 60,60".
            out += fmt::format("{}{} {} {},{}", i ? "; " : "", t.id, phaseName(t.phase), t.position.x,
                               t.position.y);
        }
        out += "]";
    }
    return out;
}

struct FrameCase {
    const char* name;
    // Injected before each frame; one entry per frame.
    std::vector<std::vector<Injected>> frames;
    // The input after each frame.
    std::vector<std::string> expected;
};

class InputTest : public EngineTest {
protected:
    // Each case on a fresh engine.
    static void run(const FrameCase& c) {
        // Names the case in each failure, as all cases of a test pass through this function.
        SCOPED_TRACE(c.name);
        // The loop indexes both lists with one counter. A mismatch ends this case only, and the
        // caller goes on with the next.
        ASSERT_EQ(c.frames.size(), c.expected.size());
        // The pointer keeps its last position after a release, so a shared engine would leak it
        // into the next case; the one with unknown touch ids expects "@0,0".
        Engine fresh{EngineConfig{.memoryPrefs = true}};
        for (size_t f = 0; f < c.frames.size(); ++f) {
            for (const Injected& e : c.frames[f])
                inject(fresh.input(), e);
            // Applies the injected events. The flags stay readable after it returns, so they can
            // be checked here from outside.
            fresh.frame();
            EXPECT_EQ(describe(fresh.input()), c.expected[f]) << "after frame " << f + 1;
        }
    }
};

TEST_F(InputTest, PointerEdgesLastOneFrame) {
    // A frame shows at most one edge. For down(1,2), up(3,4) the first frame reads "pressed held
    // @1,2" and the up waits for the second, "released @3,4". Later events wait behind a held-back
    // edge to keep their order, but a move is no edge, so up(2,2), move(5,5) share a frame and
    // read "released @5,5".
    const FrameCase cases[] = {
        {"press, hold, release",
         {{down(10, 20)}, {}, {move(15, 20)}, {up(30, 20)}, {}},
         {"pressed held @10,20", "held @10,20", "held @15,20", "released @30,20", "up @30,20"}},
        {"a tap inside one frame is pressed, then released next frame",
         {{down(1, 2), up(3, 4)}, {}, {}},
         {"pressed held @1,2", "released @3,4", "up @3,4"}},
        {"release and press again inside one frame keep both edges",
         {{down(1, 1)}, {up(2, 2), down(3, 3)}, {}, {}},
         {"pressed held @1,1", "released @2,2", "pressed held @3,3", "held @3,3"}},
        {"events after a held-back edge wait with it",
         {{down(1, 1), up(2, 2), move(5, 5)}, {}, {}},
         {"pressed held @1,1", "released @5,5", "up @5,5"}},
        {"the position follows moves while the pointer is up",
         {{move(5, 6)}, {move(7, 8)}},
         {"up @5,6", "up @7,8"}},
        {"down while held and up while up only move",
         {{up(4, 4)}, {down(1, 1)}, {down(2, 2)}, {up(3, 3)}, {up(9, 9)}},
         {"up @4,4", "pressed held @1,1", "held @2,2", "released @3,3", "up @9,9"}},
        {"moves after a press in the same frame",
         {{down(1, 1), move(2, 2), move(3, 3)}, {}},
         {"pressed held @3,3", "held @3,3"}},
    };
    for (const FrameCase& c : cases)
        run(c);
}

TEST_F(InputTest, TouchesHaveOnePhasePerFrame) {
    // A touch shows one phase per frame. Down, move and up together read "Began 6,6" first, with
    // the move already applied, and "Ended 7,7" a frame later. An ended or cancelled touch is
    // listed for that one frame and then gone, which lets its id be used again.
    const FrameCase cases[] = {
        {"one finger through every phase drives the pointer",
         {{touchDown(0, 100, 200)}, {touchMove(0, 110, 200)}, {}, {touchUp(0, 120, 200)}, {}},
         {"pressed held @100,200 [0 Began 100,200]", "held @110,200 [0 Moved 110,200]",
          "held @110,200 [0 Stationary 110,200]", "released @120,200 [0 Ended 120,200]", "up @120,200"}},
        {"a move to the same place is stationary",
         {{touchDown(0, 5, 5)}, {touchMove(0, 5, 5)}},
         {"pressed held @5,5 [0 Began 5,5]", "held @5,5 [0 Stationary 5,5]"}},
        {"a tap inside one frame begins, then ends next frame",
         {{touchDown(0, 5, 5), touchMove(0, 6, 6), touchUp(0, 7, 7)}, {}, {}},
         {"pressed held @6,6 [0 Began 6,6]", "released @7,7 [0 Ended 7,7]", "up @7,7"}},
        {"a cancelled touch releases the pointer",
         {{touchDown(3, 5, 5)}, {touchCancel(3)}, {}},
         {"pressed held @5,5 [3 Began 5,5]", "released @5,5 [3 Canceled 5,5]", "up @5,5"}},
        {"an id that ends and goes down again in one frame shows its end first",
         {{touchDown(0, 1, 1)}, {touchUp(0, 2, 2), touchDown(0, 8, 8)}, {}},
         {"pressed held @1,1 [0 Began 1,1]", "released @2,2 [0 Ended 2,2]",
          "pressed held @8,8 [0 Began 8,8]"}},
        {"down on an id that is down is a move",
         {{touchDown(0, 1, 1)}, {touchDown(0, 4, 4)}},
         {"pressed held @1,1 [0 Began 1,1]", "held @4,4 [0 Moved 4,4]"}},
        {"move, up and cancel of an id that is not down are ignored",
         {{touchMove(7, 1, 1), touchUp(7, 2, 2), touchCancel(7)}},
         {"up @0,0"}},
    };
    for (const FrameCase& c : cases)
        run(c);
}

TEST_F(InputTest, TheFirstTouchIsThePrimaryPointer) {
    // The pointer belongs to the finger that pressed it. After finger 0 lifts, finger 1 is still
    // down, yet the pointer stays up at 12,12: a finger already down does not take over. In the
    // second case finger 1 lands in the frame of the release, so its touch waits a frame and then
    // does press the pointer.
    const FrameCase cases[] = {
        {"a second finger neither presses nor moves the pointer; lifting the first releases it",
         {{touchDown(0, 10, 10)},
          {touchDown(1, 50, 50)},
          {touchMove(1, 60, 60)},
          {touchUp(0, 12, 12)},
          {},
          {touchUp(1, 60, 60)},
          {touchDown(2, 90, 90)}},
         {"pressed held @10,10 [0 Began 10,10]", "held @10,10 [0 Stationary 10,10; 1 Began 50,50]",
          "held @10,10 [0 Stationary 10,10; 1 Moved 60,60]",
          "released @12,12 [0 Ended 12,12; 1 Stationary 60,60]", "up @12,12 [1 Stationary 60,60]",
          "up @12,12 [1 Ended 60,60]", "pressed held @90,90 [2 Began 90,90]"}},
        {"a finger down in the frame the primary lifts becomes primary next frame",
         {{touchDown(0, 10, 10)}, {touchUp(0, 10, 10), touchDown(1, 30, 30)}, {}},
         {"pressed held @10,10 [0 Began 10,10]", "released @10,10 [0 Ended 10,10]",
          "pressed held @30,30 [1 Began 30,30]"}},
    };
    for (const FrameCase& c : cases)
        run(c);
}

// Every hook of a frame sees the same edges; events injected during a frame wait for the next.
class PointerWitness : public Component {
public:
    void onFrame() override {
        // Reads the edge in two different phases, so the recorded pairs show whether it stays the
        // same for the whole frame.
        seen.push_back(fmt::format("frame {}", engine().input().pointerPressedThisFrame()));
    }
    void onLateFrame() override {
        seen.push_back(fmt::format("late {}", engine().input().pointerPressedThisFrame()));
        // Injects after this frame's last reading, and once only, as the flag is cleared.
        if (pressDuringFrame) {
            engine().input().pointerDown({1, 1});
            pressDuringFrame = false;
        }
    }
    static void reflect(TypeBuilder<PointerWitness>& type) { type.name("Test.Input.PointerWitness"); }

    std::vector<std::string> seen;
    bool pressDuringFrame = false;
};

TEST_F(InputTest, EventsInjectedDuringAFrameApplyAtTheNextFrame) {
    auto& witness = engine.createObject("Witness").addComponent<PointerWitness>();
    witness.pressDuringFrame = true;
    engine.frame();
    // The press came during the frame that just ended, so it has not been applied.
    EXPECT_FALSE(engine.input().pointerHeld());
    engine.frame();
    engine.frame();
    // The edge is seen by both hooks of the second frame and by neither in the third. The pointer
    // is still held then, because no up was injected.
    EXPECT_EQ(witness.seen,
              (Events{"frame false", "late false", "frame true", "late true", "frame false", "late false"}));
    EXPECT_TRUE(engine.input().pointerHeld());
}

// Between frames the state stands still: an injected press and a set axis are both invisible until
// frame() applies them.
TEST_F(InputTest, NothingAppliesBeforeTheNextFrame) {
    engine.input().pointerDown({3, 4});
    engine.input().setAxis("Horizontal", 1);
    EXPECT_FALSE(engine.input().pointerPressedThisFrame());
    EXPECT_EQ(engine.input().axis("Horizontal"), 0);
    engine.frame();
    EXPECT_TRUE(engine.input().pointerPressedThisFrame());
    EXPECT_EQ(engine.input().axis("Horizontal"), 1);
}

TEST_F(InputTest, AxesAreClampedAndKeepTheirValue) {
    struct Case {
        float set;
        float reads;
    };
    // The cases run on one engine, each replacing the last value. NaN comes after -3, which reads
    // -1, so its expected 0 shows that it is stored as zero and does not leave the old value in
    // place.
    const Case cases[] = {{0.5f, 0.5f}, {-0.25f, -0.25f}, {2, 1}, {-3, -1}, {NAN, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        engine.input().setAxis("Vertical", c.set);
        engine.frame();
        EXPECT_EQ(engine.input().axis("Vertical"), c.reads);
        // No setAxis before this frame: an axis is a level that lasts until it is set again,
        // unlike the pointer's edges.
        engine.frame();
        EXPECT_EQ(engine.input().axis("Vertical"), c.reads) << "held over a frame without events";
        EXPECT_EQ(engine.input().axis("Horizontal"), 0) << "the other axis is untouched";
    }
    // Values out of range and NaN are corrected without an error.
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(InputTest, UnknownAxisReadsZeroWithOneErrorPerName) {
    // A valid axis set beside the unknown one, to show that the bad name does not disturb it.
    engine.input().setAxis("Horizontal", 0.75f);
    engine.input().setAxis("Jump", 1);
    engine.frame();
    EXPECT_EQ(engine.input().axis("Jump"), 0);
    EXPECT_EQ(engine.input().axis("Jump"), 0);
    EXPECT_EQ(engine.input().axis("horizontal"), 0) << "names are case-sensitive";
    EXPECT_EQ(engine.input().axis("Horizontal"), 0.75f);
    // Two errors for two unknown names: setting "Jump" once and reading it twice adds up to one,
    // and "horizontal" brings the other.
    ASSERT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Unknown input axis 'Jump'"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Unknown input axis 'horizontal'"));
}

TEST_F(InputTest, ScreenSizeRefusesEmptySizes) {
    Input& input = engine.input();
    EXPECT_EQ(input.screenWidth(), 1080);
    EXPECT_EQ(input.screenHeight(), 1920);
    struct Case {
        int width, height;
        bool accepted;
    };
    // A size is refused if either side is zero or negative; 1 x 1 is the smallest one accepted
    // here.
    const Case cases[] = {{720, 1280, true}, {0, 100, false}, {100, 0, false}, {-5, 5, false}, {1, 1, true}};
    // Running expectations: a refused size must leave the last accepted one, so after 720 x 1280
    // the three refusals still read 720 x 1280.
    int expectedWidth = 1080, expectedHeight = 1920, expectedErrors = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} x {}", c.width, c.height));
        input.setScreenSize(c.width, c.height);
        if (c.accepted) {
            expectedWidth = c.width;
            expectedHeight = c.height;
        } else {
            // Each refusal logs its own error, which makes three by the end; there is no once-only
            // rule as with axis names.
            ++expectedErrors;
        }
        EXPECT_EQ(input.screenWidth(), expectedWidth);
        EXPECT_EQ(input.screenHeight(), expectedHeight);
        EXPECT_EQ(log.count(LogLevel::Error), expectedErrors);
    }
    EXPECT_TRUE(log.contains(LogLevel::Error, "Screen size 0 x 100 refused"));
}

} // namespace
} // namespace seaside::test
