// Per-hook dispatch lists (only overriding types are visited; changes during a walk are safe and
// deterministic) and the order of the phases of one frame.
#include "engine_fixture.h"

#include "platform/core/scheduler.h"

namespace seaside::test {
namespace {

// The zero case for the mask: nothing is overridden here, so the table expects no hook bit at all.
class NoHooks : public Component {
public:
    static void reflect(TypeBuilder<NoHooks>& type) { type.name("Test.Hooks.NoHooks"); }
};
// An empty body is enough for a hook bit, because the mask tells which hooks a type overrides and
// not what they do.
class FrameOnly : public Component {
public:
    void onFrame() override {}
    static void reflect(TypeBuilder<FrameOnly>& type) { type.name("Test.Hooks.FrameOnly"); }
};
// Two overrides in one type, so its expected mask is the OR of two bits.
class LateAndDraw : public Component {
public:
    void onLateFrame() override {}
    void onDraw() override {}
    static void reflect(TypeBuilder<LateAndDraw>& type) { type.name("Test.Hooks.LateAndDraw"); }
};
class PhysicsOnly : public Component {
public:
    void onPhysicsStep() override {}
    static void reflect(TypeBuilder<PhysicsOnly>& type) { type.name("Test.Hooks.PhysicsOnly"); }
};
// Inherits its frame hook: still visited.
class InheritsFrame : public FrameOnly {
public:
    static void reflect(TypeBuilder<InheritsFrame>& type) { type.name("Test.Hooks.InheritsFrame"); }
};

// Compares the mask held in each type's TypeInfo with the expected bits. No component is created,
// so the mask has to come from the type alone.
TEST(HookMaskTest, OnlyTheHooksATypeOverridesAreVisited) {
    struct Case {
        const TypeInfo& type;
        uint32_t hooks;
    };
    const Case cases[] = {
        {Registry::typeOf<NoHooks>(), 0},
        {Registry::typeOf<FrameOnly>(), HookFrame},
        {Registry::typeOf<LateAndDraw>(), HookLateFrame | HookDraw},
        {Registry::typeOf<PhysicsOnly>(), HookPhysicsStep},
        {Registry::typeOf<InheritsFrame>(), HookFrame},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type.hooks, c.hooks) << c.type.shortName;
}

// Traces its object's name each frame and runs a test-given change once, on a chosen frame.
class Walker : public Component {
public:
    std::function<void(Walker&)> change;
    void onFrame() override {
        // Noted before the change runs, so a walker's own visit is in the trace even when the
        // change disables that walker: "disabling itself" still expects A, B, C for that frame.
        note(object().name());
        // The exchange empties the member before the call, so the change runs on one visit only.
        // The callable lives in the returned temporary until the call ends.
        if (change) std::exchange(change, nullptr)(*this);
    }
    static void reflect(TypeBuilder<Walker>& type) { type.name("Test.Hooks.Walker"); }
};

// Three walkers added in the order A, B, C, which is also the order in which a frame visits them.
// Tests compare traces of names, so any change of the visiting order shows up directly.
class HookWalkTest : public EngineTest {
public:
    HookWalkTest() {
        for (const char* name : {"A", "B", "C"})
            walkers.push_back(&engine.createObject(name).addComponent<Walker>());
        engine.frame(); // first frames; the lists settle
        // Drops the names traced by the settling frame, which would otherwise appear at the front
        // of the first trace a test takes.
        takeTrace();
    }
    // Turns a letter into an index, 'A' to 0 and 'C' to 2, so the name must be one of 'A', 'B' and
    // 'C'.
    Walker& walker(char name) { return *walkers[name - 'A']; }
    // Two frames' traces, the change made by `by` during the first of them.
    std::pair<Events, Events> twoFrames(char by, std::function<void(Walker&)> change) {
        walker(by).change = std::move(change);
        engine.frame();
        // Taken before the second frame runs, so that the two traces stay apart.
        Events first = takeTrace();
        engine.frame();
        return {first, takeTrace()};
    }
    // In creation order. Slot 1 is filled again after a case that destroyed B or its walker, so
    // the pointers are usable at the start of each case.
    std::vector<Walker*> walkers;
};

// All cases share one engine, so each must be undone before the next starts. The table gives the
// names visited in the frame of the change and in the frame after it.
TEST_F(HookWalkTest, ChangesDuringAWalkApplyDeterministically) {
    struct Case {
        const char* name;
        char by;
        // Gets the fixture too, so that captureless lambdas can reach the other walkers and the
        // engine.
        std::function<void(HookWalkTest&, Walker&)> change;
        Events thisFrame, nextFrame;
    };
    const Case cases[] = {
        {"disabling a later one skips it",
         'A',
         [](HookWalkTest& t, Walker&) { t.walker('C').setEnabled(false); },
         {"A", "B"},
         {"A", "B"}},
        {"disabling an earlier one changes nothing this walk",
         'C',
         [](HookWalkTest& t, Walker&) { t.walker('A').setEnabled(false); },
         {"A", "B", "C"},
         {"B", "C"}},
        {"disabling itself",
         'B',
         [](HookWalkTest&, Walker& self) { self.setEnabled(false); },
         {"A", "B", "C"},
         {"A", "C"}},
        {"re-enabling a later one moves it to the end, once",
         'A',
         [](HookWalkTest& t, Walker&) {
             // Off and on again takes B out of its place and puts it at the end of the list.
             // Entries added during a walk wait for the next one, so this frame visits A, C and
             // the next A, C, B.
             t.walker('B').setEnabled(false);
             t.walker('B').setEnabled(true);
         },
         {"A", "C"},
         {"A", "C", "B"}},
        {"re-enabling an earlier one does not visit it twice",
         'C',
         [](HookWalkTest& t, Walker&) {
             // A has had its visit when C runs. Its new entry at the end must not give it a second
             // one in this walk, so the next frame is the first to show the order B, C, A.
             t.walker('A').setEnabled(false);
             t.walker('A').setEnabled(true);
         },
         {"A", "B", "C"},
         {"B", "C", "A"}},
        {"deactivating a later object skips it",
         'A',
         [](HookWalkTest& t, Walker&) { t.walker('B').object().setActive(false); },
         {"A", "C"},
         {"A", "C"}},
        {"destroying a later object waits for the frame's end",
         'A',
         [](HookWalkTest& t, Walker&) { t.engine.destroy(t.walker('B').object()); },
         {"A", "B", "C"},
         {"A", "C"}},
        {"destroying a later component waits for the frame's end",
         'A',
         [](HookWalkTest& t, Walker&) { t.engine.destroy(t.walker('B')); },
         {"A", "B", "C"},
         {"A", "C"}},
        {"a clone made during the walk first runs next frame",
         'B',
         [](HookWalkTest& t, Walker& self) { t.engine.instantiate(self.object()); },
         {"A", "B", "C"},
         {"A", "B", "C", "B(Clone)"}},
        {"an object added during the walk first runs next frame",
         'A',
         [](HookWalkTest& t, Walker&) { t.engine.createObject("D").addComponent<Walker>(); },
         {"A", "B", "C"},
         {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HookWalkTest& fixture = *this;
        // Taken before the change, because a case may destroy B's object. The reference then tests
        // false, whereas a plain pointer would dangle.
        Ref<SceneObject> b(&walker('B').object());
        auto [thisFrame, nextFrame] = twoFrames(c.by, [&](Walker& self) { c.change(fixture, self); });
        EXPECT_EQ(thisFrame, c.thisFrame);
        EXPECT_EQ(nextFrame, c.nextFrame);
        // Back to A, B, C for the next case.
        for (SceneObject* extra : {engine.findByName("D"), engine.findByName("B(Clone)")})
            if (extra) engine.destroy(*extra);
        // Covers two cases: if the object is gone a new one is made, and if only its walker was
        // destroyed the object is kept. Either way the next line finds no Walker and adds one.
        SceneObject& bObject = b ? *b : engine.createObject("B");
        // Must come before the loop below, which would otherwise use the pointer to the destroyed
        // walker.
        if (!bObject.getComponent<Walker>()) walkers[1] = &bObject.addComponent<Walker>();
        for (Walker* w : walkers) {
            w->object().setActive(true);
            w->setEnabled(true);
        }
        // Destruction waits for the end of a frame, so this one removes the extra objects.
        engine.frame();
        // Restore the order A, B, C in the lists.
        for (Walker* w : walkers)
            w->setEnabled(false);
        // Enabling appends to the list, so enabling in the order of the vector gives A, B, C
        // again, whatever order the case left behind, such as A, C, B.
        for (Walker* w : walkers)
            w->setEnabled(true);
        engine.frame();
        // Both restoring frames traced names too; they must not count for the next case.
        takeTrace();
    }
}

// Traces each phase of the frame it sees.
class PhaseWitness : public Component {
public:
    void onFirstFrame() override {
        note("first");
        // A delay of 0 does not mean at once: the call comes after the frame hooks of the same
        // frame, as "scheduled" following "frame" shows.
        schedule("TriggerCall", 0);
        startRoutine(waitAFrame());
    }
    void onPhysicsStep() override { note("physics"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override {
        note("late");
        // Without this guard the second frame would look up "Doomed" again, find nothing and
        // dereference null.
        if (!destroyed) {
            destroyed = true;
            // Both requests are made in the late phase, yet "draw" still comes before their
            // effects: first Doomed is deactivated and destroyed, then the scene is loaded.
            engine().destroy(*engine().findByName("Doomed"));
            engine().loadScene(0);
        }
    }
    void onDraw() override { note("draw"); }
    void TriggerCall() { note("scheduled"); }
    static void reflect(TypeBuilder<PhaseWitness>& type) {
        type.name("Test.Hooks.PhaseWitness");
        // Registered under the same name that onFirstFrame gives to schedule.
        type.action("TriggerCall", &PhaseWitness::TriggerCall);
    }

private:
    Routine waitAFrame() {
        // Suspends in the first frame and resumes in the second, after the frame hooks and before
        // the late ones.
        co_await nextFrame();
        note("routine");
    }
    bool destroyed = false;
};

TEST_F(HookWalkTest, OneFrameRunsItsPhasesInOrder) {
    for (Walker* w : walkers)
        engine.destroy(w->object());
    // The fixture's walkers are removed at the end of this frame. They still trace their names in
    // it, which the takeTrace below discards.
    engine.frame();
    // One scene, so its index is 0, the one the witness loads. Its object is made dormant, so its
    // create and activate hooks show when the load wakes it.
    engine.setBuild({{"Next", "next", [](Engine& e, Scene& scene) {
                          e.createDormant("Loaded", &scene).addComponent<Probe>();
                          return true;
                      }}});
    SceneObject& witness = engine.createObject("Witness");
    witness.addComponent<PhaseWitness>();
    // Without this the scene load would take the witness away, and the second frame would have
    // nothing to trace its phases.
    engine.keepAcrossLoads(witness);
    engine.createObject("Doomed").addComponent<Probe>();
    takeTrace();

    // Two physics steps are expected for 0.04 and one for 0.02 below, all of them before the frame
    // hook.
    engine.frame(0.04f);
    EXPECT_EQ(takeTrace(),
              (Events{"first", "Doomed.first", "physics", "physics", "frame", "scheduled", "late", "draw",
                      "Doomed.deactivate", "Doomed.destroy", "Loaded.create", "Loaded.activate"}));
    engine.frame(0.02f);
    // Loaded was activated at the end of the last frame, so its first-frame hook opens this one.
    // The witness has had its own and does not repeat it.
    EXPECT_EQ(takeTrace(), (Events{"Loaded.first", "physics", "frame", "routine", "late", "draw"}));
}

} // namespace
} // namespace seaside::test
