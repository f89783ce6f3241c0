// Lifecycle order: creation before the first activation, whole trees created before any is
// activated, first frames before frame hooks, deactivation of subtrees, destruction, disabled
// components.
#include "engine_fixture.h"

namespace seaside::test {
namespace {

// Records what the hierarchy looked like from inside its hooks.
class HierarchyWitness : public Component {
public:
    void onDeactivate() override {
        // Read from inside the hook, to show that the flags have changed before it runs. A bool
        // prints as 0 or 1.
        note(object().name() + ".deactivate self=" + std::to_string(object().activeSelf()) +
             " hierarchy=" + std::to_string(object().activeInHierarchy()) +
             " component=" + std::to_string(isActiveAndEnabled()));
    }
    void onDestroy() override {
        // The object can still give its name and answer calls in this hook, though it already
        // reports itself destroyed.
        note(object().name() + ".destroy destroyed=" + std::to_string(object().destroyed()));
    }
    static void reflect(TypeBuilder<HierarchyWitness>& type) { type.name("Test.Lifecycle.HierarchyWitness"); }
};

// Runs a test-given action in one of its hooks.
class Actor : public Component {
public:
    // Left empty unless a test sets them, so each hook tests its action first; calling an empty
    // std::function throws.
    std::function<void(Actor&)> whenCreated, whenActivated, whenDeactivated, whenPhysicsStep, whenFrame,
        whenLateFrame;
    void onCreate() override {
        // Noted before the action runs, so whatever the action causes comes later in the trace.
        note(object().name() + ".create");
        if (whenCreated) whenCreated(*this);
    }
    void onActivate() override {
        note(object().name() + ".activate");
        if (whenActivated) whenActivated(*this);
    }
    void onDeactivate() override {
        note(object().name() + ".deactivate");
        if (whenDeactivated) whenDeactivated(*this);
    }
    // The physics and frame hooks trace nothing of their own, so a test sees just what its action
    // notes.
    void onPhysicsStep() override {
        if (whenPhysicsStep) whenPhysicsStep(*this);
    }
    void onFrame() override {
        if (whenFrame) whenFrame(*this);
    }
    void onLateFrame() override {
        if (whenLateFrame) whenLateFrame(*this);
    }
    static void reflect(TypeBuilder<Actor>& type) { type.name("Test.Lifecycle.Actor"); }
};

class LifecycleTest : public EngineTest {
protected:
    // A dormant root "A" with children "B" (which has child "C") and "D", each with a probe.
    SceneObject& dormantTree() {
        Scene* scene = &engine.createScene("Main");
        SceneObject& a = engine.createDormant("A", scene);
        SceneObject& b = engine.createDormant("B", scene);
        SceneObject& c = engine.createDormant("C", scene);
        SceneObject& d = engine.createDormant("D", scene);
        // B is attached before D, which makes B child 0. Later tests rely on that, and a walk of
        // the tree meets A, B, C, D.
        b.transform().setParent(&a.transform());
        c.transform().setParent(&b.transform());
        d.transform().setParent(&a.transform());
        // The objects are dormant, so adding components runs no hooks yet; they are held back
        // until wake.
        for (SceneObject* o : {&a, &b, &c, &d})
            o->addComponent<FrameProbe>();
        return a;
    }
};

TEST_F(LifecycleTest, WakingTreeCreatesEveryObjectBeforeActivatingAny) {
    SceneObject& root = dormantTree();
    EXPECT_TRUE(takeTrace().empty()) << "dormant objects run no hooks";
    engine.wake(root);
    // Two passes over the tree, parents before children in each. An activation hook can therefore
    // count on the whole tree having been created.
    EXPECT_EQ(takeTrace(), (Events{"A.create", "B.create", "C.create", "D.create", "A.activate", "B.activate",
                                   "C.activate", "D.activate"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenItFirstBecomesActive) {
    SceneObject& root = dormantTree();
    SceneObject& b = root.transform().child(0)->object();
    // Switched off before the wake, which leaves out the whole branch: C is active itself but sits
    // below B.
    b.setActive(false);
    engine.wake(root);
    EXPECT_EQ(takeTrace(), (Events{"A.create", "D.create", "A.activate", "D.activate"}));

    b.setActive(true);
    // The branch gets its own two passes, in the same order as at a wake.
    EXPECT_EQ(takeTrace(), (Events{"B.create", "C.create", "B.activate", "C.activate"}));

    b.setActive(false);
    b.setActive(true);
    EXPECT_EQ(takeTrace(), (Events{"B.deactivate", "C.deactivate", "B.activate", "C.activate"}))
        << "creation runs once";
}

TEST_F(LifecycleTest, ChildActivatedUnderInactiveParentWaitsForTheParent) {
    SceneObject& root = dormantTree();
    root.setActive(false);
    engine.wake(root);
    SceneObject& b = root.transform().child(0)->object();
    b.setActive(false);
    // Changes B's own flag and nothing else, as the parent is still inactive. No hook may run
    // until the root is switched on.
    b.setActive(true);
    EXPECT_TRUE(takeTrace().empty());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(b.activeInHierarchy());
    root.setActive(true);
    // Four creations and four activations, so B's toggling neither lost nor doubled any.
    EXPECT_EQ(takeTrace().size(), 8u);
    EXPECT_TRUE(b.activeInHierarchy());
}

TEST_F(LifecycleTest, FirstFrameRunsOnceBeforeTheFirstFrameHook) {
    engine.createObject("A").addComponent<FrameProbe>();
    // Creation and activation happen inside addComponent, while the first-frame hook waits for a
    // frame.
    EXPECT_EQ(takeTrace(), (Events{"A.create", "A.activate"}));
    engine.frame();
    EXPECT_EQ(takeTrace(), (Events{"A.first", "A.frame"}));
    engine.frame();
    EXPECT_EQ(takeTrace(), (Events{"A.frame"}));
}

TEST_F(LifecycleTest, ComponentActivatedMidFrameStartsAtTheNextFrame) {
    struct Case {
        const char* name;
        // Points to one of Actor's callbacks, so a single loop body can place the same action in a
        // different phase each time.
        std::function<void(Actor&)> Actor::*hook;
    };
    for (const Case& c :
         {Case{"from a physics step", &Actor::whenPhysicsStep}, Case{"from a frame hook", &Actor::whenFrame},
          Case{"from an after-frame hook", &Actor::whenLateFrame}}) {
        SCOPED_TRACE(c.name);
        Engine local(EngineConfig{.memoryPrefs = true});
        SceneObject& sleeper = local.createObject("S");
        // Made inactive before the probe is added, so that its create and activate hooks are still
        // to come.
        sleeper.setActive(false);
        sleeper.addComponent<FrameProbe>();
        Actor& actor = local.createObject("Waker").addComponent<Actor>();
        auto wake = [&sleeper](Actor&) {
            // The actor's hook runs again in later frames. Without the check "wake" would be
            // traced there too.
            if (!sleeper.activeSelf()) {
                note("wake");
                sleeper.setActive(true);
            }
        };
        actor.*c.hook = wake;
        takeTrace();
        local.frame(0.02f);
        // Holds even for the physics step, which comes before the frame hooks: the woken probe is
        // created and activated at once but gets no first-frame or frame hook until the next
        // frame.
        EXPECT_EQ(takeTrace(), (Events{"wake", "S.create", "S.activate"}));
        local.frame(0.02f);
        EXPECT_EQ(takeTrace(), (Events{"S.first", "S.frame"}));
    }
}

TEST_F(LifecycleTest, DeactivatedBeforeItsFirstFrameItStartsAfterItsNextActivation) {
    SceneObject& a = engine.createObject("A");
    a.addComponent<FrameProbe>();
    // Switched off before any frame ran, so the first-frame hook is still owed. The frame below
    // must not deliver it; the one after the next activation does.
    a.setActive(false);
    engine.frame();
    a.setActive(true);
    engine.frame();
    EXPECT_EQ(takeTrace(),
              (Events{"A.create", "A.activate", "A.deactivate", "A.activate", "A.first", "A.frame"}));
}

TEST_F(LifecycleTest, DeactivationReachesTheSubtreeAndReadsInactiveInsideItsHooks) {
    SceneObject& parent = engine.createObject("P");
    SceneObject& child = engine.createObject("C");
    child.transform().setParent(&parent.transform());
    parent.addComponent<HierarchyWitness>();
    child.addComponent<HierarchyWitness>();

    parent.setActive(false);
    // Parent first. The child's own flag stays 1, because only the parent was switched off; what
    // changed for the child is its place in an inactive hierarchy.
    EXPECT_EQ(takeTrace(), (Events{"P.deactivate self=0 hierarchy=0 component=0",
                                   "C.deactivate self=1 hierarchy=0 component=0"}));
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(LifecycleTest, DestructionDeactivatesTheWholeTreeThenRunsDestructionHooksAtTheFrameEnd) {
    SceneObject& parent = engine.createObject("P");
    SceneObject& child = engine.createObject("C");
    child.transform().setParent(&parent.transform());
    parent.addComponent<HierarchyWitness>();
    child.addComponent<HierarchyWitness>();
    // References that test false once their object is gone, so they can be checked safely after
    // the destruction.
    Ref<SceneObject> parentRef(&parent), childRef(&child);

    engine.destroy(parent);
    EXPECT_TRUE(takeTrace().empty()) << "destruction waits for the end of the frame";
    EXPECT_TRUE(parentRef);
    engine.frame();
    // All deactivations come before the first destroy hook. P reads self=1, since destruction
    // takes it out of the active hierarchy without touching its own flag.
    EXPECT_EQ(takeTrace(), (Events{"P.deactivate self=1 hierarchy=0 component=0",
                                   "C.deactivate self=1 hierarchy=0 component=0", "P.destroy destroyed=1",
                                   "C.destroy destroyed=1"}));
    EXPECT_FALSE(parentRef);
    // The child was not passed to destroy; it goes with its parent.
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine.findByName("C"), nullptr);
}

TEST_F(LifecycleTest, DestroyingInactiveObjectsRunsOnlyTheHooksTheyEarned) {
    SceneObject& neverActive = engine.createObject("Never");
    // Inactive before the probe arrives, so the probe is never created and is owed no destroy
    // hook.
    neverActive.setActive(false);
    neverActive.addComponent<Probe>();
    SceneObject& onceActive = engine.createObject("Once");
    onceActive.addComponent<Probe>();
    // This probe has been created, activated and deactivated by now, which leaves the destroy hook
    // as the only one to come.
    onceActive.setActive(false);
    takeTrace();
    engine.destroy(neverActive);
    engine.destroy(onceActive);
    engine.frame();
    EXPECT_EQ(takeTrace(), (Events{"Once.destroy"}))
        << "no creation, no destruction hook; no second deactivation";
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButGetsNoActivationOrFrameHooksUntilEnabled) {
    // Dormant, so the probe can be disabled before any hook has run.
    SceneObject& a = engine.createDormant("A", nullptr);
    FrameProbe& probe = a.addComponent<FrameProbe>();
    probe.setEnabled(false);
    engine.wake(a);
    engine.runFrames(2);
    // Creation depends on the object and activation on the component as well, so a disabled
    // component gets the first without the second.
    EXPECT_EQ(takeTrace(), (Events{"A.create"}));
    EXPECT_FALSE(probe.isActiveAndEnabled());

    probe.setEnabled(true);
    EXPECT_EQ(takeTrace(), (Events{"A.activate"}));
    engine.frame();
    EXPECT_EQ(takeTrace(), (Events{"A.first", "A.frame"}));

    probe.setEnabled(false);
    engine.frame();
    EXPECT_EQ(takeTrace(), (Events{"A.deactivate"}));
    probe.setEnabled(true);
    engine.frame();
    // Enabling again repeats the activation but neither the creation nor the first-frame hook.
    EXPECT_EQ(takeTrace(), (Events{"A.activate", "A.frame"})) << "first frame runs once";
}

TEST_F(LifecycleTest, EnablingAComponentOnAnInactiveObjectWaitsForTheObject) {
    SceneObject& a = engine.createObject("A");
    a.setActive(false);
    FrameProbe& probe = a.addComponent<FrameProbe>();
    probe.setEnabled(false);
    // Off and on while the object is inactive must leave no trace, not even a creation, and must
    // not cause a double activation later.
    probe.setEnabled(true);
    EXPECT_TRUE(takeTrace().empty());
    a.setActive(true);
    EXPECT_EQ(takeTrace(), (Events{"A.create", "A.activate"}));
}

TEST_F(LifecycleTest, AddingAComponentToAnActiveObjectCreatesAndActivatesItAtOnce) {
    SceneObject& a = engine.createObject("A");
    a.addComponent<FrameProbe>();
    EXPECT_EQ(takeTrace(), (Events{"A.create", "A.activate"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheOthersRunning) {
    SceneObject& a = engine.createObject("A");
    FrameProbe& first = a.addComponent<FrameProbe>();
    a.addComponent<FrameProbe>();
    engine.frame();
    takeTrace();
    engine.destroy(first);
    engine.frame();
    // The destroyed component still takes part in this frame, hence two "A.frame". Its deactivate
    // and destroy hooks follow at the end, and the next frame has one "A.frame".
    EXPECT_EQ(takeTrace(), (Events{"A.frame", "A.frame", "A.deactivate", "A.destroy"}));
    EXPECT_EQ(a.components().size(), 1u);
    engine.frame();
    EXPECT_EQ(takeTrace(), (Events{"A.frame"}));
}

TEST_F(LifecycleTest, ObjectDeactivatedByItsOwnCreationHookIsNotActivated) {
    SceneObject& root = engine.createDormant("R", nullptr);
    SceneObject& child = engine.createDormant("K", nullptr);
    child.transform().setParent(&root.transform());
    Actor& actor = root.addComponent<Actor>();
    actor.whenCreated = [](Actor& self) { self.object().setActive(false); };
    child.addComponent<Probe>();
    engine.wake(root);
    // The hook switches R off before the creation pass reaches K, so K is not created and nothing
    // is activated.
    EXPECT_EQ(takeTrace(), (Events{"R.create"}));
    EXPECT_FALSE(child.activeInHierarchy());
    actor.whenCreated = nullptr;
    root.setActive(true);
    // Picks up what was left undone: R is not created twice, K is created now, and then both are
    // activated.
    EXPECT_EQ(takeTrace(), (Events{"K.create", "R.activate", "K.activate"}));
}

TEST_F(LifecycleTest, ObjectDeactivatedByAnActivationHookStopsActivatingItsSubtree) {
    SceneObject& root = engine.createDormant("R", nullptr);
    SceneObject& child = engine.createDormant("K", nullptr);
    child.transform().setParent(&root.transform());
    Actor& actor = root.addComponent<Actor>();
    actor.whenActivated = [](Actor& self) { self.object().setActive(false); };
    child.addComponent<Probe>();
    engine.wake(root);
    // Here the creation pass has finished, so K is created. R is deactivated from within its own
    // activation, and K, which was never activated, gets no deactivate hook.
    EXPECT_EQ(takeTrace(), (Events{"R.create", "K.create", "R.activate", "R.deactivate"}));
    EXPECT_FALSE(actor.isActiveAndEnabled());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDeactivatesAndBackActivates) {
    SceneObject& hidden = engine.createObject("Hidden");
    hidden.setActive(false);
    SceneObject& a = engine.createObject("A");
    a.addComponent<Probe>();
    takeTrace();
    // The new parent is inactive, so the move itself deactivates A at once, without waiting for a
    // frame.
    a.transform().setParent(&hidden.transform());
    EXPECT_EQ(takeTrace(), (Events{"A.deactivate"}));
    // No parent makes A a root again. It is activated anew but not created again.
    a.transform().setParent(nullptr);
    EXPECT_EQ(takeTrace(), (Events{"A.activate"}));
}

TEST_F(LifecycleTest, ObjectReactivatedByItsOwnDeactivationHookStaysFullyActive) {
    SceneObject& a = engine.createObject("A");
    Actor& actor = a.addComponent<Actor>();
    FrameProbe& probe = a.addComponent<FrameProbe>();
    // Works from inside the deactivation: the hook first removes itself, so it acts once, and then
    // turns its object back on while setActive(false) is still running.
    actor.whenDeactivated = [](Actor& self) {
        self.whenDeactivated = nullptr;
        self.object().setActive(true);
    };
    takeTrace();
    a.setActive(false);
    // Both entries come from the actor. The probe comes after it and gets neither hook: with the
    // object active again, the deactivation does not go on to the remaining components.
    EXPECT_EQ(takeTrace(), (Events{"A.deactivate", "A.activate"}));
    EXPECT_TRUE(a.activeInHierarchy());
    EXPECT_TRUE(actor.isActiveAndEnabled());
    EXPECT_TRUE(probe.isActiveAndEnabled()) << "the components after the hook are not left deactivated";
    engine.frame();
    // The probe's hooks alone, since the actor traces nothing in a frame. It is still visited, and
    // its first frame arrives as usual.
    EXPECT_EQ(takeTrace(), (Events{"A.first", "A.frame"}));
}

} // namespace
} // namespace seaside::test
