// Scene objects: names, tags, layers, active flags, finding, templates, cloning, handles.
#include "engine_fixture.h"

namespace seaside::test {
namespace {

// Marks objects for the search tests; the id tells which of them a search returned.
class Marker : public Component {
public:
    int32_t id = 0;
    static void reflect(TypeBuilder<Marker>& type) {
        type.name("Test.Objects.Marker");
        type.field("id", &Marker::id);
    }
};

// Registered fields of every kind that cloning has to remap.
class Linker : public Component {
public:
    Ref<SceneObject> target;
    Ref<SceneObject> outside;
    Ref<Linker> peer;
    std::vector<Ref<SceneObject>> targets;
    // Holds calls as a target plus the name of an entry, so a clone has references to remap here
    // as well.
    ResponseList onUse;
    // Rises by one per OnTriggerUse, which shows whether the original or the copy received a call.
    int32_t count = 0;
    Ref<SceneObject> lastUsed;
    void OnTriggerUse() { ++count; }
    static void reflect(TypeBuilder<Linker>& type) {
        type.name("Test.Objects.Linker");
        type.field("target", &Linker::target);
        type.field("outside", &Linker::outside);
        type.field("peer", &Linker::peer);
        type.field("targets", &Linker::targets);
        type.field("onUse", &Linker::onUse);
        type.field("count", &Linker::count);
        // Declared as runtime state, unlike the other fields, yet cloning is still expected to
        // copy and remap it.
        type.field("lastUsed", &Linker::lastUsed).runtimeOnly();
        // Registers the method under a name; the clone fixture adds its response by exactly this
        // string.
        type.entry("OnTriggerUse", &Linker::OnTriggerUse);
    }
};

using ObjectsTest = EngineTest;

TEST_F(ObjectsTest, NewObjectHasItsNameTheDefaultTagLayerZeroAndIsActive) {
    SceneObject& o = engine.createObject("Car");
    EXPECT_EQ(o.name(), "Car");
    EXPECT_EQ(o.tag(), "Untagged");
    EXPECT_EQ(o.layer(), 0);
    EXPECT_TRUE(o.activeSelf());
    EXPECT_TRUE(o.activeInHierarchy());
    o.setTag("Player");
    EXPECT_TRUE(o.compareTag("Player"));
    o.setName("PlayerCar");
    // The search must go by the current name, not the one given at creation.
    EXPECT_EQ(engine.findByName("PlayerCar"), &o);
}

TEST_F(ObjectsTest, LayersOutside0To31AreRefusedWithAnErrorAndTheLayerStays) {
    struct Case {
        int layer;
        int expected;
        bool error;
    };
    for (const Case& c :
         {Case{0, 0, false}, Case{9, 9, false}, Case{31, 31, false}, Case{-1, 5, true}, Case{32, 5, true}}) {
        SceneObject& o = engine.createObject("Layered");
        // Starts from 5, a value that none of the cases sets, so a refused call can be recognised
        // by the layer staying at 5. The cases sit on both sides of the limits: 0 and 31 pass, -1
        // and 32 do not.
        o.setLayer(5);
        // Drops anything logged so far, so the count covers only the call under test.
        log.clear();
        o.setLayer(c.layer);
        EXPECT_EQ(o.layer(), c.expected) << c.layer;
        EXPECT_EQ(log.count(LogLevel::Error), c.error ? 1 : 0) << c.layer;
        if (c.error) {
            // The message must name the object as well as the refused number, so it can be traced
            // to its source.
            EXPECT_TRUE(log.contains(LogLevel::Error, "'Layered': layer " + std::to_string(c.layer)));
        }
    }
}

// Three marked objects in two scenes, with ids numbered in the order a search should meet them.
// The tests can then compare plain lists such as 1, 2, 3.
class FindTest : public EngineTest {
public:
    // Scene S1: X (child X1 #1), Y #2; scene S2: Z #3.
    FindTest() {
        Scene& s1 = engine.createScene("S1");
        Scene& s2 = engine.createScene("S2");
        SceneObject& x = engine.createObject("X", &s1);
        x1 = &engine.createObject("X1", &s1);
        // Moves X1 from the top of the scene to below X, so the search has to go down into
        // children to find id 1.
        x1->transform().setParent(&x.transform());
        y = &engine.createObject("Y", &s1);
        z = &engine.createObject("Z", &s2);
        x1->addComponent<Marker>().id = 1;
        y->addComponent<Marker>().id = 2;
        z->addComponent<Marker>().id = 3;
    }
    // Keeps the order in which the search returns the markers, so comparing the list checks the
    // order as well as the selection.
    std::vector<int32_t> ids(bool includeInactive) {
        std::vector<int32_t> found;
        for (Marker* m : engine.findAll<Marker>(includeInactive))
            found.push_back(m->id);
        return found;
    }
    SceneObject *x1, *y, *z;
};

TEST_F(FindTest, FindFirstFollowsSceneThenTreeOrderAndSkipsInactiveObjects) {
    EXPECT_EQ(engine.findFirst<Marker>()->id, 1);
    EXPECT_EQ(ids(false), (std::vector<int32_t>{1, 2, 3}));
    x1->setActive(false);
    EXPECT_EQ(engine.findFirst<Marker>()->id, 2);
    // Passing true brings inactive objects back into the search at their usual place, so X1 is
    // first again.
    EXPECT_EQ(engine.findFirst<Marker>(true)->id, 1);
    EXPECT_EQ(ids(false), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(ids(true), (std::vector<int32_t>{1, 2, 3}));
    // No object carries this component; the search returns null, and callers have to check before
    // using the result.
    EXPECT_EQ(engine.findFirst<Linker>(true), nullptr);
}

TEST_F(FindTest, FindByTagAndByNameSeeOnlyActiveObjects) {
    x1->setTag("Player");
    z->setTag("Player");
    EXPECT_EQ(engine.findWithTag("Player"), x1);
    // Several objects may share a tag. The single search gives the first in scene order, this one
    // gives them all in that order.
    EXPECT_EQ(engine.findAllWithTag("Player"), (std::vector<SceneObject*>{x1, z}));
    x1->setActive(false);
    // With X1 inactive, the search moves on to the next match, even in the other scene.
    EXPECT_EQ(engine.findWithTag("Player"), z);
    EXPECT_EQ(engine.findByName("X1"), nullptr);
    EXPECT_EQ(engine.findByName("Y"), y);
    EXPECT_EQ(engine.findWithTag("Nobody"), nullptr);
}

TEST_F(ObjectsTest, TemplatesNeverRunAndAreNotFound) {
    SceneObject& prototype = engine.createTemplate("Girl");
    prototype.addComponent<FrameProbe>();
    prototype.addComponent<Marker>();
    // Switching a template off and on again must not wake its components.
    prototype.setActive(false);
    prototype.setActive(true);
    engine.runFrames(3);
    // Taking the trace also empties it, so each later check sees only the events since the one
    // before.
    EXPECT_TRUE(takeTrace().empty());
    EXPECT_TRUE(prototype.isTemplate());
    EXPECT_FALSE(prototype.activeInHierarchy());
    // Templates stay hidden even from a search that includes inactive objects.
    EXPECT_EQ(engine.findFirst<Marker>(true), nullptr);
    EXPECT_EQ(engine.findByName("Girl"), nullptr);

    SceneObject& clone = engine.instantiate(prototype);
    EXPECT_FALSE(clone.isTemplate());
    // Creation and activation happen inside instantiate(), before any frame has run; the
    // first-frame events follow with the next frame.
    EXPECT_EQ(takeTrace(), (Events{"Girl(Clone).create", "Girl(Clone).activate"}));
    engine.frame();
    EXPECT_EQ(takeTrace(), (Events{"Girl(Clone).first", "Girl(Clone).frame"}));
}

// Root refers into its own subtree (target, peer, lastUsed, the response, one entry of targets)
// and also out of it (outside, the other entry). Cloning has to redirect the first kind and leave
// the second alone.
class CloneTest : public EngineTest {
public:
    // Root (Linker) with child Seat (Linker, Probe); an Outsider beside them.
    CloneTest() {
        outsider = &engine.createObject("Outsider");
        root = &engine.createObject("Root");
        seat = &engine.createObject("Seat");
        seat->transform().setParent(&root->transform());
        seat->transform().setLocalPosition({1, 2, 3});
        seat->setTag("Seat");
        seat->setLayer(9);
        // Seat's linker is added first because Root's peer and response refer to it.
        seatLinker = &seat->addComponent<Linker>();
        seat->addComponent<Probe>();
        rootLinker = &root->addComponent<Linker>();
        rootLinker->target = seat;
        rootLinker->outside = outsider;
        rootLinker->peer = seatLinker;
        rootLinker->targets = {seat, outsider};
        rootLinker->count = 7;
        rootLinker->lastUsed = seat;
        EXPECT_TRUE(rootLinker->onUse.add(*seatLinker, "OnTriggerUse"));
        // Throws away the events from setting up Seat, so that the tests see only what cloning
        // causes.
        takeTrace();
    }
    SceneObject *outsider, *root, *seat;
    Linker *rootLinker, *seatLinker;
};

TEST_F(CloneTest, CloneCopiesTheSubtreeAndPointsInnerReferencesAtTheCopy) {
    SceneObject& copy = engine.instantiate(*root);
    // The test stops here if the child is missing, because the next line dereferences it.
    ASSERT_EQ(copy.transform().childCount(), 1);
    SceneObject& seatCopy = copy.transform().child(0)->object();
    auto* linkerCopy = copy.getComponent<Linker>();
    auto* seatLinkerCopy = seatCopy.getComponent<Linker>();
    ASSERT_TRUE(linkerCopy && seatLinkerCopy);

    EXPECT_EQ(copy.name(), "Root(Clone)");
    EXPECT_EQ(seatCopy.name(), "Seat") << "only the copied root is renamed";
    EXPECT_EQ(seatCopy.tag(), "Seat");
    EXPECT_EQ(seatCopy.layer(), 9);
    EXPECT_EQ(seatCopy.transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(linkerCopy->count, 7);
    EXPECT_NE(linkerCopy, rootLinker);

    EXPECT_EQ(linkerCopy->target.get(), &seatCopy);
    EXPECT_EQ(linkerCopy->peer.get(), seatLinkerCopy);
    EXPECT_EQ(linkerCopy->lastUsed.get(), &seatCopy) << "runtime state is remapped like the rest";
    EXPECT_EQ(linkerCopy->outside.get(), outsider) << "references out of the subtree stay";
    // Lists are remapped entry by entry: the first points at the copied Seat, the second still at
    // the Outsider.
    EXPECT_EQ(linkerCopy->targets, (std::vector<Ref<SceneObject>>{&seatCopy, outsider}));
    ASSERT_EQ(linkerCopy->onUse.size(), 1u);
    EXPECT_EQ(linkerCopy->onUse.calls()[0].object.get(), &seatCopy);
    // Invoking the copy's response must reach the copied Seat only: its count goes from 0 to 1
    // while the original stays at 0.
    linkerCopy->onUse.invoke();
    EXPECT_EQ(seatLinkerCopy->count, 1);
    EXPECT_EQ(seatLinker->count, 0);
    EXPECT_EQ(rootLinker->target.get(), seat) << "the original is untouched";
}

TEST_F(CloneTest, CloneIsCreatedAndActivatedAtOnceOrWhenItsParentActivates) {
    engine.instantiate(*root);
    // Only Seat carries a probe, so one pair of events is expected. It appears as "Seat" because
    // only the root of a copy gets a new name.
    EXPECT_EQ(takeTrace(), (Events{"Seat.create", "Seat.activate"}));

    SceneObject& closed = engine.createObject("Closed");
    closed.setActive(false);
    // Below an inactive parent the copy exists at once, but its components are not created until
    // the parent is switched on.
    SceneObject& hidden = engine.instantiate(*root, &closed.transform());
    EXPECT_TRUE(takeTrace().empty());
    EXPECT_EQ(hidden.transform().parent(), &closed.transform());
    closed.setActive(true);
    EXPECT_EQ(takeTrace(), (Events{"Seat.create", "Seat.activate"}));

    seat->setActive(false);
    // Discards the event of switching off the original Seat.
    takeTrace();
    SceneObject& inactiveCopy = engine.instantiate(*root);
    // The copy keeps Seat's own inactive flag. Its parent is active, but that is not enough to
    // create the probe.
    EXPECT_FALSE(inactiveCopy.transform().child(0)->object().activeSelf());
    EXPECT_TRUE(takeTrace().empty());
}

TEST_F(CloneTest, CloneAtAPoseUnderAParentTakesThatWorldPose) {
    SceneObject& holder = engine.createObject("Holder");
    holder.transform().setPosition({10, 0, 0});
    const Quaternion turned = Quaternion::euler({0, 90, 0});
    // The pose is meant in world space. With the holder at x = 10, the world position (0, 0, 5)
    // becomes the local position (-10, 0, 5).
    SceneObject& copy = engine.instantiate(*root, Vector3{0, 0, 5}, turned, &holder.transform());
    EXPECT_TRUE(Vector3::approximately(copy.transform().position(), {0, 0, 5}));
    EXPECT_TRUE(Vector3::approximately(copy.transform().localPosition(), {-10, 0, 5}));
    // A quarter turn about the vertical axis takes forward from +z to +x.
    EXPECT_TRUE(Vector3::approximately(copy.transform().forward(), {1, 0, 0}));
}

TEST_F(ObjectsTest, RefToADestroyedObjectReadsNullEvenAfterItsSlotIsReused) {
    SceneObject& first = engine.createObject("First");
    Ref<SceneObject> ref(&first);
    Ref<Marker> markerRef(&first.addComponent<Marker>());
    EXPECT_EQ(ref.get(), &first);
    EXPECT_FALSE(ref.dangling());
    engine.destroy(first);
    // The references are read only after a frame has run, when the destruction has been carried
    // out.
    engine.frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(markerRef);
    EXPECT_TRUE(ref.dangling());
    // New objects and markers may take over the freed slots. The old references must still read
    // null and not find the newcomers.
    for (int i = 0; i < 4; ++i)
        engine.createObject("Reuser").addComponent<Marker>();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(markerRef.get(), nullptr);
    // An empty reference never pointed at anything, so it counts as null but not as dangling.
    EXPECT_FALSE(Ref<SceneObject>().dangling());
}

TEST_F(ObjectsTest, ReparentingIntoItsOwnSubtreeIsRefused) {
    SceneObject& parent = engine.createObject("Parent");
    SceneObject& child = engine.createObject("Child");
    child.transform().setParent(&parent.transform());
    // Would close a loop, with each object the parent of the other. The call is refused, so Parent
    // keeps its place at the top.
    parent.transform().setParent(&child.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "'Parent' cannot become a child of its own subtree"));
}

// Tries to rescue its object's child, and to clone under its dying object, while being destroyed.
class Rescuer : public Component {
public:
    void onDestroy() override {
        // Expects at least one child here. The call is refused while the tree is dying, so the
        // child still goes with its parent.
        object().transform().child(0)->setParent(nullptr);
        // The clone is still made, but without the parent asked for; the note records where it
        // ended up. An active object named Outsider has to exist.
        SceneObject& copy = engine().instantiate(*engine().findByName("Outsider"), &transform());
        note(copy.transform().parent() ? "clone under the dying object" : "clone at the root");
    }
    static void reflect(TypeBuilder<Rescuer>& type) { type.name("Test.Objects.Rescuer"); }
};

TEST_F(ObjectsTest, DestructionHooksCannotMoveObjectsIntoOrOutOfTheDyingTree) {
    engine.createObject("Outsider");
    SceneObject& dying = engine.createObject("Dying");
    SceneObject& child = engine.createObject("Child");
    child.transform().setParent(&dying.transform());
    // Held as a reference and not a pointer, so its state can still be read once the child is
    // gone.
    Ref<SceneObject> childRef(&child);
    dying.addComponent<Rescuer>();
    engine.destroy(dying);
    engine.frame();
    EXPECT_FALSE(childRef) << "the child goes with its parent";
    EXPECT_EQ(takeTrace(), (Events{"clone at the root"}));
    EXPECT_NE(engine.findByName("Outsider(Clone)"), nullptr);
    // One error for the child that could not leave and one for the clone that could not be placed
    // below the dying object.
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "'Child' cannot be re-parented"));
}

} // namespace
} // namespace seaside::test
