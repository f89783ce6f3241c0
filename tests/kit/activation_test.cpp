// Activation, cloning and layers: delayed activation and deactivation of target lists, the clone
// pool and its one-by-one release, keeping objects across loads and the layer taken from a mask.
#include "kit_fixture.h"

#include "kit/getset/G_AddSetActive.h"
#include "kit/getset/G_AddSetDeactive.h"
#include "kit/getset/G_AddSetDontDestroy.h"
#include "kit/getset/G_AddSetInstantiate.h"
#include "kit/getset/G_AddSetLayaring.h"
#include "kit/variables/Var_Integer.h"

#include <cmath>
#include <string>
#include <vector>

namespace seaside::kit::test {
namespace {

// Records, at each call, whether the watched object is active.
class ActiveWitness : public Component {
public:
    Ref<SceneObject> watched;
    std::vector<bool> seen;

    // A missing or destroyed object is recorded as inactive, so each call adds exactly one entry.
    void OnTriggerLook() { seen.push_back(watched && watched->activeInHierarchy()); }

    // The entry is registered by name because the test attaches it to an event list through the
    // string "OnTriggerLook".
    static void reflect(TypeBuilder<ActiveWitness>& type) {
        type.name("KitTest.ActiveWitness");
        type.entry("OnTriggerLook", &ActiveWitness::OnTriggerLook);
    }
};

// The limit applies to the squared length, so points up to 0.0001 apart count as equal.
bool near(const Vector3& a, const Vector3& b) {
    return (a - b).sqrLength() < 1e-8f;
}
// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped. The limit allows a difference of about half a degree.
bool sameRotation(const Quaternion& a, const Quaternion& b) {
    return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 1 - 1e-5f;
}

TEST(ActivationShapes, AreRegisteredUnderTheirNamesWithTheirFieldsInOrder) {
    // The strings must match the registered names letter for letter, and the fields must keep
    // their order. The last list holds the delayed calls, the names that isPending takes.
    const TypeShape shapes[] = {
        {&Registry::typeOf<G_AddSetActive>,
         "Tarvell.GetSet.G_AddSetActive",
         {"selectActivateType", "targetIndex", "delayTime", "targetObjectList", "targetEvents",
          "activateIndex"},
         {"OnTriggerActivateTargets", "OnTriggerResetTargets"},
         {"TriggerActivateAllTargets"}},
        {&Registry::typeOf<G_AddSetDeactive>,
         "Tarvell.GetSet.G_AddSetDeactive",
         {"selectTriggerEvent", "delayTime", "targetObjectList", "targetEvents"},
         {"OnTriggerDeactivateTargets", "OnTriggerResetTargets", "OnTriggerCancelInvoke"},
         {"TriggerDeactivateAllTargets"}},
        {&Registry::typeOf<G_AddSetInstantiate>,
         "Tarvell.GetSet.G_AddSetInstantiate",
         {"selectEventType", "selectTransformType", "target", "listSize", "startPosition", "positionOffset",
          "startRotation", "objectList", "counter"},
         {"OnTriggerInstantiateList", "OnTriggerActivateOneByOne", "OnTriggerDeactivateList"},
         {}},
        {&Registry::typeOf<G_AddSetDontDestroy>,
         "Tarvell.GetSet.G_AddSetDontDestroy",
         {"target"},
         {"OnTriggerSetDontDestroy"},
         {}},
        {&Registry::typeOf<G_AddSetLayaring>, "Tarvell.GetSet.G_AddSetLayaring", {"selectLayer"}, {}, {}},
    };
    for (const TypeShape& shape : shapes) expectShape(shape, "_Tarvell/GetSet/");

    // Holds a function that returns the type, as the shapes above do, along with the names its
    // enum field should offer in value order.
    struct Choice {
        const TypeInfo& (*type)();
        const char* field;
        std::vector<std::string> names;
    };
    const Choice choices[] = {
        {&Registry::typeOf<G_AddSetActive>,
         "selectActivateType",
         {"Nothing", "ActivateAll", "ActivateOneByOne", "ActivateByIndex"}},
        {&Registry::typeOf<G_AddSetDeactive>, "selectTriggerEvent", {"Nothing", "OnTrigger"}},
        {&Registry::typeOf<G_AddSetInstantiate>,
         "selectEventType",
         {"Nothing", "OnActivate", "OnCreate", "OnTrigger"}},
        {&Registry::typeOf<G_AddSetInstantiate>,
         "selectTransformType",
         {"Nothing", "WorldSpace", "ParantSpace"}},
    };
    for (const Choice& choice : choices) {
        const FieldInfo* field = choice.type().field(choice.field);
        // Stops here when a field is missing, since the checks below dereference it.
        ASSERT_NE(field, nullptr) << choice.field;
        EXPECT_FALSE(field->mask) << choice.field << " is a single choice";
        EXPECT_EQ(field->enumNames, choice.names) << choice.field;
    }
    for (const TypeInfo* type :
         {&Registry::typeOf<G_AddSetActive>(), &Registry::typeOf<G_AddSetDeactive>()}) {
        const FieldInfo* delay = type->field("delayTime");
        EXPECT_TRUE(delay->hasRange);
        EXPECT_EQ(delay->rangeMin, 0);
        EXPECT_EQ(delay->rangeMax, 1000);
    }
    // Read from a plain, unattached instance, so this is the default a new component starts with.
    EXPECT_FLOAT_EQ(G_AddSetActive{}.delayTime, 0.1f);
}

class ActivationTest : public KitTest {
protected:
    // Live objects, switched off unless asked otherwise.
    std::vector<SceneObject*> targets(int count, bool active = false) {
        std::vector<SceneObject*> made;
        for (int i = 0; i < count; ++i) {
            SceneObject& o = engine.createObject("Target" + std::to_string(i), &scene);
            // Objects are created first and then switched to the wanted state, so the same helper
            // serves both the activation and the deactivation tests.
            o.setActive(active);
            made.push_back(&o);
        }
        return made;
    }
    static std::vector<Ref<SceneObject>> refsOf(const std::vector<SceneObject*>& objects) {
        return {objects.begin(), objects.end()};
    }
    // Looks at the state in the hierarchy, so an object under an inactive parent would count as
    // off.
    static std::vector<bool> activeOf(const std::vector<SceneObject*>& objects) {
        std::vector<bool> states;
        for (SceneObject* o : objects)
            states.push_back(o->activeInHierarchy());
        return states;
    }

    G_AddSetActive& activator(G_AddSetActive::ActivateType type, const std::vector<SceneObject*>& list) {
        G_AddSetActive& a = build<G_AddSetActive>("Activator");
        a.selectActivateType = type;
        a.targetObjectList = refsOf(list);
        // Every activator reports to the same probe. A test that builds several must compare
        // counts before and after instead of expecting a total.
        callProbe(a.targetEvents);
        wake(a);
        return a;
    }
    // Calls the entry point and lets the delay pass.
    void activateNow(G_AddSetActive& a) {
        a.OnTriggerActivateTargets();
        // The two extra frames leave room for the delayed call, which runs on a frame and not at
        // the exact instant the delay ends.
        run(a.delayTime + 2 * kFrame);
    }

    // Unlike activator(), this does not wake the component. Some modes clone as soon as they wake,
    // so the caller must first set the pose, offset and size it wants, then call wake itself.
    G_AddSetInstantiate& spawner(G_AddSetInstantiate::CreateEventType when,
                                 G_AddSetInstantiate::TransformType space, int32_t size,
                                 SceneObject* templateObject) {
        G_AddSetInstantiate& s = build<G_AddSetInstantiate>("Spawner");
        s.selectEventType = when;
        s.selectTransformType = space;
        s.target = templateObject;
        s.listSize.constantValue = size;
        return s;
    }

    SceneObject& coin = engine.createTemplate("Coin");
};

using Activate = G_AddSetActive::ActivateType;

TEST_F(ActivationTest, EachActivateTypeActivatesItsTargetsAndThenFiresTheEvents) {
    struct Case {
        const char* name;
        Activate type;
        int32_t index;
        std::vector<bool> expected; // over three targets with a missing entry between 0 and 1
        int events;
    };
    // The inserted gap makes the list target 0, missing, target 1, target 2, so index 3 means the
    // last target. An index that finds nothing, whether it is missing, too large or negative,
    // still fires the events once. Only Nothing and an unknown type leave them silent.
    const Case cases[] = {
        {"all", Activate::ActivateAll, 0, {true, true, true}, 1},
        {"by index", Activate::ActivateByIndex, 3, {false, false, true}, 1},
        {"by index of the missing entry", Activate::ActivateByIndex, 1, {false, false, false}, 1},
        {"by index past the end", Activate::ActivateByIndex, 4, {false, false, false}, 1},
        {"by negative index", Activate::ActivateByIndex, -1, {false, false, false}, 1},
        {"one by one, first turn", Activate::ActivateOneByOne, 0, {true, false, false}, 1},
        {"nothing", Activate::Nothing, 0, {false, false, false}, 0},
        {"an unknown value", static_cast<Activate>(7), 0, {false, false, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SceneObject*> list = targets(3);
        G_AddSetActive& a = activator(c.type, list);
        a.targetObjectList.insert(a.targetObjectList.begin() + 1, Ref<SceneObject>{});
        a.targetIndex.constantValue = c.index;
        // The probe keeps counting across the cases, so each one is measured by its difference.
        const int before = probe.count();
        activateNow(a);
        EXPECT_EQ(activeOf(list), c.expected);
        EXPECT_EQ(probe.count() - before, c.events);
    }
}

TEST_F(ActivationTest, OneByOneWrapsAroundAndAdvancesPastTargetsAlreadyActive) {
    const std::vector<SceneObject*> list = targets(3);
    G_AddSetActive& a = activator(Activate::ActivateOneByOne, list);
    std::vector<int> order;
    for (int action = 0; action < 5; ++action) {
        activateNow(a);
        // Only one target is on at this point, because the reset at the end of each turn switched
        // the previous one off.
        for (int i = 0; i < 3; ++i)
            if (list[i]->activeInHierarchy()) order.push_back(i);
        a.OnTriggerResetTargets(); // does not move the cursor
        EXPECT_EQ(activeOf(list), (std::vector<bool>{false, false, false}));
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(probe.count(), 5);
    // Five turns over three targets end on target 1, so the cursor now points at 2.
    EXPECT_EQ(a.activateIndex, 2);

    // Entry 2 is already on: the turn leaves it on and still moves to entry 0.
    list[2]->setActive(true);
    activateNow(a);
    EXPECT_EQ(activeOf(list), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(a.activateIndex, 0);
    activateNow(a);
    EXPECT_EQ(activeOf(list), (std::vector<bool>{true, false, true}));
    // Five turns before and two after: the turn that found its target already on fired the events
    // too.
    EXPECT_EQ(probe.count(), 7);
}

TEST_F(ActivationTest, ActivationIsDelayedAndAtMostOnePending) {
    const std::vector<SceneObject*> list = targets(2);
    G_AddSetActive& a = activator(Activate::ActivateAll, list);
    a.delayTime = 0.3f;
    const double start = now();
    a.OnTriggerActivateTargets();
    run(0.1);
    // This call comes while the first is still waiting and is dropped. It neither adds a second
    // run nor restarts the delay, so the targets switch at 0.3 s and not at 0.4 s.
    a.OnTriggerActivateTargets();
    EXPECT_FALSE(list[0]->activeInHierarchy()) << "the delay has not passed";
    run(0.5);
    ASSERT_EQ(probe.count(), 1);
    expectDueAt(probe.times[0], start, 0.3);
    EXPECT_EQ(activeOf(list), (std::vector<bool>{true, true}));

    // After it ran, the next call schedules again.
    a.OnTriggerActivateTargets();
    run(0.5);
    EXPECT_EQ(probe.count(), 2);
}

TEST_F(ActivationTest, AnEmptyListSchedulesNothing) {
    G_AddSetActive& a = activator(Activate::ActivateAll, {});
    a.OnTriggerActivateTargets();
    // Asked straight after the call, which shows that nothing was queued at all, not merely that
    // it did nothing later.
    EXPECT_FALSE(a.isPending("TriggerActivateAllTargets"));
    run(0.5);
    EXPECT_EQ(probe.count(), 0);
}

TEST_F(ActivationTest, ResetSwitchesOffActiveTargetsAtOnceAndSkipsMissingOnes) {
    const std::vector<SceneObject*> list = targets(2, true);
    G_AddSetActive& a = activator(Activate::ActivateAll, list);
    a.targetObjectList.push_back({});
    // No time is run after this call, so the targets must be off by the time it returns. A reset
    // fires no events.
    a.OnTriggerResetTargets();
    EXPECT_EQ(activeOf(list), (std::vector<bool>{false, false}));
    EXPECT_EQ(probe.count(), 0);
}

// Reuses the target helpers of the activation tests and adds a builder for the opposite component.
class DeactivationTest : public ActivationTest {
protected:
    G_AddSetDeactive& deactivator(G_AddSetDeactive::TimerEvent when, const std::vector<SceneObject*>& list,
                                  float delay = 0.2f) {
        G_AddSetDeactive& d = build<G_AddSetDeactive>("Deactivator");
        d.selectTriggerEvent = when;
        // Set before waking like the other fields. Here the delay is a variable reference with a
        // constant inside, not a plain float as in the activator.
        d.delayTime.constantValue = delay;
        d.targetObjectList = refsOf(list);
        callProbe(d.targetEvents);
        wake(d);
        return d;
    }
};

using Deactivate = G_AddSetDeactive::TimerEvent;

TEST_F(DeactivationTest, FiresTheEventsWhileTheTargetsAreStillActiveThenSwitchesThemOff) {
    const std::vector<SceneObject*> list = targets(2, true);
    G_AddSetDeactive& d = deactivator(Deactivate::OnTrigger, list);
    // A gap at the front checks that a missing entry does not keep the later targets from being
    // switched off.
    d.targetObjectList.insert(d.targetObjectList.begin(), Ref<SceneObject>{});
    ActiveWitness& witness = engine.createObject("Witness", &scene).addComponent<ActiveWitness>();
    witness.watched = list[1];
    ASSERT_TRUE(d.targetEvents.add(witness, "OnTriggerLook"));

    const double start = now();
    d.OnTriggerDeactivateTargets();
    // The delay is read when the call is scheduled.
    d.delayTime.constantValue = 0;
    // Dropped, because the first call is still pending. Had the new delay of 0 taken effect, the
    // targets would already be off at the 0.1 s check below.
    d.OnTriggerDeactivateTargets();
    run(0.1);
    EXPECT_EQ(activeOf(list), (std::vector<bool>{true, true}));
    run(0.3);
    ASSERT_EQ(probe.count(), 1);
    expectDueAt(probe.times[0], start, 0.2);
    // One look, and the target was still on: the events run before the switching, so listeners can
    // still use the targets.
    EXPECT_EQ(witness.seen, (std::vector<bool>{true}));
    EXPECT_EQ(activeOf(list), (std::vector<bool>{false, false}));
}

TEST_F(DeactivationTest, TheEntryPointNeedsOnTriggerAndTargets) {
    struct Case {
        const char* name;
        Deactivate when;
        int targetCount;
    };
    // Each case removes one of the two conditions and keeps the other, so either one alone must
    // stop the call from being scheduled.
    const Case cases[] = {{"Nothing selected", Deactivate::Nothing, 2},
                          {"no targets", Deactivate::OnTrigger, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SceneObject*> list = targets(c.targetCount, true);
        G_AddSetDeactive& d = deactivator(c.when, list);
        d.OnTriggerDeactivateTargets();
        EXPECT_FALSE(d.isPending("TriggerDeactivateAllTargets"));
        run(0.5);
        EXPECT_EQ(probe.count(), 0);
        // With no targets both vectors are empty and compare equal, so the same check serves both
        // cases.
        EXPECT_EQ(activeOf(list), std::vector<bool>(c.targetCount, true));
    }
}

TEST_F(DeactivationTest, CancellingPreventsBothTheEventsAndTheDeactivation) {
    const std::vector<SceneObject*> list = targets(2, true);
    G_AddSetDeactive& d = deactivator(Deactivate::OnTrigger, list);
    d.OnTriggerDeactivateTargets();
    // Half of the 0.2 s delay, so the call is still waiting when it is cancelled.
    run(0.1);
    d.OnTriggerCancelInvoke();
    run(0.5);
    EXPECT_EQ(probe.count(), 0);
    EXPECT_EQ(activeOf(list), (std::vector<bool>{true, true}));

    d.OnTriggerCancelInvoke(); // nothing pending: no effect
    d.OnTriggerDeactivateTargets();
    run(0.5);
    // The one call counted is the second, which shows that cancelling does not block later ones.
    EXPECT_EQ(probe.count(), 1);
    EXPECT_EQ(activeOf(list), (std::vector<bool>{false, false}));
}

TEST_F(DeactivationTest, ResetSwitchesOnInactiveTargetsAtOnce) {
    const std::vector<SceneObject*> list = targets(2);
    // Nothing is selected, yet the reset works: the trigger choice guards only the delayed
    // deactivation. The direction is the reverse of the activator's reset, because this one
    // switches targets back on.
    G_AddSetDeactive& d = deactivator(Deactivate::Nothing, list);
    d.targetObjectList.push_back({});
    d.OnTriggerResetTargets();
    EXPECT_EQ(activeOf(list), (std::vector<bool>{true, true}));
    EXPECT_EQ(probe.count(), 0);
}

using When = G_AddSetInstantiate::CreateEventType;
using Space = G_AddSetInstantiate::TransformType;

TEST_F(ActivationTest, ParentSpaceClonesArePooledInactiveAndBroughtOutAtTheSpawnersPose) {
    G_AddSetInstantiate& s = spawner(When::OnCreate, Space::ParantSpace, 3, &coin);
    // The offset and position must be in place before waking, since this mode makes its clones
    // then. The clones end up at (1, 0, 0) + (0, 2, 0) = (1, 2, 0).
    s.positionOffset.constantValue = {0, 2, 0};
    s.transform().setPosition({1, 0, 0});
    wake(s);

    ASSERT_EQ(s.GetObjectList().size(), 3u);
    for (const Ref<SceneObject>& clone : s.GetObjectList()) {
        ASSERT_TRUE(clone);
        EXPECT_EQ(clone->name(), "Coin(Clone)");
        EXPECT_EQ(clone->transform().parent(), &s.transform());
        EXPECT_FALSE(clone->activeSelf());
        EXPECT_TRUE(near(clone->transform().position(), {1, 2, 0}));
        EXPECT_TRUE(sameRotation(clone->transform().rotation(), Quaternion::identity()));
    }

    // The spawner moves and turns after the pool is made. Clones brought out later take its new
    // pose exactly, without the offset: (5, 0, -3) and not (5, 2, -3).
    s.transform().setPosition({5, 0, -3});
    s.transform().setEulerAngles({0, 90, 0});
    for (int i = 0; i < 3; ++i) {
        s.OnTriggerActivateOneByOne();
        SceneObject& clone = *s.GetObjectList()[i];
        EXPECT_TRUE(clone.activeInHierarchy()) << i;
        EXPECT_TRUE(near(clone.transform().position(), {5, 0, -3})) << i;
        EXPECT_TRUE(sameRotation(clone.transform().rotation(), s.transform().rotation())) << i;
    }
    // Three turns over three clones bring the cursor back to the start.
    EXPECT_EQ(s.counter, 0);

    // The first clone is still out: the call does nothing and the cursor stays.
    s.GetObjectList()[1]->setActive(false);
    s.OnTriggerActivateOneByOne();
    EXPECT_FALSE(s.GetObjectList()[1]->activeSelf());
    EXPECT_EQ(s.counter, 0);

    s.OnTriggerDeactivateList();
    for (const Ref<SceneObject>& clone : s.GetObjectList())
        EXPECT_FALSE(clone->activeSelf());
    EXPECT_EQ(s.counter, 0);
    s.OnTriggerActivateOneByOne();
    EXPECT_TRUE(s.GetObjectList()[0]->activeSelf());
    EXPECT_EQ(s.counter, 1);

    // Children follow the spawner and hide with it.
    s.object().setActive(false);
    EXPECT_FALSE(s.GetObjectList()[0]->activeInHierarchy());
}

TEST_F(ActivationTest, WorldSpaceClonesHaveNoParentAndAreNeverBroughtOut) {
    G_AddSetInstantiate& s = spawner(When::OnCreate, Space::WorldSpace, 2, &coin);
    s.transform().setPosition({4, 1, 0});
    wake(s);
    ASSERT_EQ(s.GetObjectList().size(), 2u);
    // More calls than there are clones, so a cursor that moved would have been seen and at least
    // one clone brought out.
    for (int call = 0; call < 3; ++call)
        s.OnTriggerActivateOneByOne();
    for (const Ref<SceneObject>& clone : s.GetObjectList()) {
        EXPECT_EQ(clone->transform().parent(), nullptr);
        EXPECT_TRUE(near(clone->transform().position(), {4, 1, 0}));
        EXPECT_FALSE(clone->activeSelf());
    }
    EXPECT_EQ(s.counter, 0);
}

TEST_F(ActivationTest, BatchesAreMadeOnlyAtTheChosenMoment) {
    struct Case {
        const char* name;
        When when;
        Space space;
        bool withTemplate;
        size_t afterWake;
        size_t afterTrigger;
    };
    // The trigger is called in every case but adds a batch only when OnTrigger is chosen and both
    // a transform type and a template are set. The modes that clone on waking therefore keep their
    // 2 clones afterwards.
    const Case cases[] = {
        {"on create", When::OnCreate, Space::ParantSpace, true, 2, 2},
        {"on activate", When::OnActivate, Space::ParantSpace, true, 2, 2},
        {"on trigger", When::OnTrigger, Space::WorldSpace, true, 0, 2},
        {"never", When::Nothing, Space::ParantSpace, true, 0, 0},
        {"no transform type", When::OnTrigger, Space::Nothing, true, 0, 0},
        {"no template", When::OnTrigger, Space::ParantSpace, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G_AddSetInstantiate& s = spawner(c.when, c.space, 2, c.withTemplate ? &coin : nullptr);
        wake(s);
        EXPECT_EQ(s.GetObjectList().size(), c.afterWake);
        s.OnTriggerInstantiateList();
        EXPECT_EQ(s.GetObjectList().size(), c.afterTrigger);
    }
}

TEST_F(ActivationTest, OnActivateAddsABatchOnEveryActivation) {
    G_AddSetInstantiate& s = spawner(When::OnActivate, Space::ParantSpace, 3, &coin);
    wake(s);
    // Waking makes the first batch and each of the two rounds adds another, so three batches of 3
    // give 9 clones. Earlier batches are kept, not replaced.
    for (int round = 0; round < 2; ++round) {
        s.object().setActive(false);
        s.object().setActive(true);
    }
    ASSERT_EQ(s.GetObjectList().size(), 9u);
    for (const Ref<SceneObject>& clone : s.GetObjectList())
        EXPECT_FALSE(clone->activeSelf());
}

TEST_F(ActivationTest, TheBatchSizeIsReadBeforeEachClone) {
    Var_Integer& size = engine.assets().create<Var_Integer>("I_PoolSize");
    size.Value = 0;
    G_AddSetInstantiate& s = spawner(When::OnTrigger, Space::ParantSpace, 0, &coin);
    // Switches the size from the constant to the variable asset, so the test can change it between
    // triggers without touching the spawner.
    s.listSize.useConstant = false;
    s.listSize.variable = &size;
    wake(s);
    s.OnTriggerInstantiateList();
    EXPECT_TRUE(s.GetObjectList().empty());
    // A negative size acts like zero: no clones and no endless loop.
    size.Value = -4;
    s.OnTriggerInstantiateList();
    EXPECT_TRUE(s.GetObjectList().empty());
    size.Value = 4;
    // Two triggers at size 4 add 4 clones each, which gives the 8 expected below.
    s.OnTriggerInstantiateList();
    s.OnTriggerInstantiateList();
    EXPECT_EQ(s.GetObjectList().size(), 8u) << "batches append";
}

TEST_F(ActivationTest, ASpawnerNeverClonesATreeThatHoldsItself) {
    // Such a clone would hold a spawner that clones again on waking, without end.
    struct Case {
        const char* name;
        When when;
        bool ownObject;
    };
    const Case cases[] = {
        {"its own object, on create", When::OnCreate, true},
        {"its own object, on trigger", When::OnTrigger, true},
        {"its parent, on activate", When::OnActivate, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& holder = engine.createObject("Holder", &scene);
        // The target is left empty at first because the spawner's own object, one of the possible
        // targets, does not exist until this call returns.
        G_AddSetInstantiate& s = spawner(c.when, Space::WorldSpace, 2, nullptr);
        s.object().transform().setParent(&holder.transform());
        s.target = c.ownObject ? &s.object() : &holder;
        // A new capture for each case, so an error logged by an earlier case cannot satisfy this
        // one.
        LogCapture log;
        // Counted after the holder and spawner exist, so any later difference could only be
        // clones.
        const size_t objects = engine.objectCount();
        // Both moments are tried, because two of the cases would clone on waking and the other
        // only on the trigger.
        wake(s);
        s.OnTriggerInstantiateList();
        EXPECT_TRUE(s.GetObjectList().empty());
        EXPECT_EQ(engine.objectCount(), objects);
        EXPECT_TRUE(log.contains(LogLevel::Error, "Clones would spawn themselves without end on: Spawner"));
    }
}

TEST_F(ActivationTest, TemplatesWhoseSpawnersCloneEachOtherStopAtTheFirstRepeat) {
    SceneObject& first = engine.createTemplate("First");
    SceneObject& second = engine.createTemplate("Second");
    // Gives a template a spawner that clones the other template once, as soon as the copy is
    // created.
    auto aim = [](SceneObject& holder, SceneObject& at) {
        auto& inner = holder.addComponent<G_AddSetInstantiate>();
        inner.selectEventType = When::OnCreate;
        inner.selectTransformType = Space::WorldSpace;
        inner.listSize.constantValue = 1;
        inner.target = &at;
    };
    aim(first, second);
    aim(second, first);
    G_AddSetInstantiate& s = spawner(When::OnTrigger, Space::WorldSpace, 1, &first);
    wake(s);

    LogCapture log;
    const size_t objects = engine.objectCount();
    // The copy of First wakes and clones Second. That copy wakes and asks for First, which is
    // still being cloned, so it is refused. This leaves two new objects and one error that names
    // the second copy.
    s.OnTriggerInstantiateList();
    // Only the direct clone is listed here; the copy of Second belongs to the inner spawner.
    EXPECT_EQ(s.GetObjectList().size(), 1u);
    EXPECT_EQ(engine.objectCount(), objects + 2) << "one clone of each template";
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Clones would spawn themselves without end on: Second(Clone)"));

    // The guard ends with the batch: the next one is made again.
    s.OnTriggerInstantiateList();
    EXPECT_EQ(s.GetObjectList().size(), 2u);
}

TEST_F(ActivationTest, ACloneDestroyedElsewhereIsPassedOverByTheCursor) {
    G_AddSetInstantiate& s = spawner(When::OnCreate, Space::ParantSpace, 2, &coin);
    wake(s);
    engine.destroy(*s.GetObjectList()[0]);
    // One frame lets the destruction take effect, after which the reference in the pool tests as
    // empty.
    engine.frame();
    ASSERT_FALSE(s.GetObjectList()[0]);
    // This turn is spent on the missing entry: the cursor moves from 0 to 1 and nothing comes out.
    // The next call then brings out clone 1.
    s.OnTriggerActivateOneByOne();
    EXPECT_EQ(s.counter, 1);
    s.OnTriggerActivateOneByOne();
    EXPECT_TRUE(s.GetObjectList()[1]->activeSelf());
    s.OnTriggerDeactivateList(); // skips the missing entry
    EXPECT_FALSE(s.GetObjectList()[1]->activeSelf());
    EXPECT_EQ(s.GetObjectList().size(), 2u) << "the pool keeps its entries";
}

TEST_F(ActivationTest, AMarkedObjectAndItsTreeSurviveASceneLoad) {
    // A build with a single empty scene, so whatever exists after the load was carried over.
    engine.setBuild({{"next", "", [](Engine&, Scene&) { return true; }}});
    SceneObject& kept = engine.createObject("Kept", &scene);
    SceneObject& child = engine.createObject("KeptChild", &scene);
    child.transform().setParent(&kept.transform());
    SceneObject& later = engine.createObject("MarkedLater", &scene);
    // Not marked by anyone, so it shows that the load really does destroy ordinary objects.
    const Ref<SceneObject> gone = &engine.createObject("Gone", &scene);

    G_AddSetDontDestroy& keeper = build<G_AddSetDontDestroy>("Keeper");
    keeper.target = &kept;
    // The trigger is never called on this one: waking with a target set is enough to mark it.
    wake(keeper);
    G_AddSetDontDestroy& empty = build<G_AddSetDontDestroy>("EmptyKeeper");
    wake(empty);
    empty.OnTriggerSetDontDestroy(); // no target: nothing
    empty.target = &later;
    empty.OnTriggerSetDontDestroy();

    // References and not raw pointers, because they can still be tested if the load destroyed
    // their objects.
    const Ref<SceneObject> keptRef = &kept, childRef = &child, laterRef = &later;
    ASSERT_TRUE(engine.loadSceneNow(0));
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(childRef);
    EXPECT_TRUE(laterRef);
    EXPECT_TRUE(keptRef->keptAcrossLoads());
    EXPECT_FALSE(gone);
}

TEST_F(ActivationTest, TheLayerIsTheHighestOfTheMaskOr31WhenEmpty) {
    struct Case {
        uint32_t bits;
        int layer;
    };
    // Bits 3 and 8 together give 8, the highest one set. An empty mask gives 31, the same answer
    // as bit 31 alone, so the result cannot tell those two apart.
    const Case cases[] = {
        {(1u << 3) | (1u << 8), 8},   {0, 31}, {1u, 0}, {1u << 30, 30}, {1u << 31, 31},
        {(1u << 31) | (1u << 4), 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        G_AddSetLayaring& l = build<G_AddSetLayaring>("Layered");
        // Layer 5 is not expected in any case, so a component that left the layer alone would fail
        // each of them.
        l.object().setLayer(5);
        l.selectLayer.bits = c.bits;
        wake(l);
        EXPECT_EQ(l.object().layer(), c.layer);
        // With bit 31 set the cast makes the argument negative, and the function must still find
        // 31 and not stop at a sign check.
        EXPECT_EQ(G_AddSetLayaring::GetSelectedLayerIndex(static_cast<int32_t>(c.bits)), c.layer);
    }
}

} // namespace
} // namespace seaside::kit::test
