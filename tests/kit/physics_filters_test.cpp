// The collision filters: the layer list built from the mask, which event kind each filter answers,
// the pending response that absorbs later matches while keeping their hit values, the enable flag,
// and both filters in small 3D and 2D worlds.
#include "kit_fixture.h"

#include "kit/physics/G_AddCollider.h"
#include "kit/physics/G_AddCollider_2D.h"
#include "platform/physics/world.h"
#include "platform/physics2d/world.h"
#include "platform/physics2d/box_collider.h"
#include "platform/physics2d/rigid_body.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

#include <algorithm>

namespace seaside::kit::test {
namespace {

// Reads the hit variables at the moment a response list reaches it.
class HitReader : public Component {
public:
    // A test must set all three pointers before the list can run, because OnTriggerRead follows
    // them unchecked.
    Var_Vector3* position = nullptr;
    Var_Vector3* rotation = nullptr;
    Var_Vector3* scale = nullptr;
    struct Seen {
        Vector3 position, rotation, scale;
        double at;
    };
    std::vector<Seen> seen;

    void OnTriggerRead() {
        // The values are copied at the time of the call, so a later hit cannot alter what was
        // recorded.
        seen.push_back({position->Value, rotation->Value, scale->Value, engine().time().time});
    }

    static void reflect(TypeBuilder<HitReader>& type) {
        type.name("KitTest.HitReader");
        // Response lists find the method by this string, so it has to match the name that the test
        // passes to triggerEvents.add.
        type.entry("OnTriggerRead", &HitReader::OnTriggerRead);
    }
};

// Turns layer numbers into mask bits: 9 and 31 give 0x80000200. The shift is unsigned so that bit
// 31 is well defined; a layer must lie in 0 to 31. Naming a layer twice changes nothing.
LayerMask layers(std::initializer_list<int> selected) {
    LayerMask mask;
    for (int layer : selected) mask.bits |= 1u << layer;
    return mask;
}

// Both fields are needed: the flag turns the reference away from its constant, and the variable
// gives it somewhere to read and write. With the flag alone there is nothing to write into.
template <class T, class V> void useVariable(Reference<T, V>& reference, V& variable) {
    reference.useConstant = false;
    reference.variable = &variable;
}

// The filters in these tests select kGirls, apart from the layer list cases and the direct call;
// kObstacles stands for a layer that is not selected.
constexpr int kGirls = 9;
constexpr int kObstacles = 14;

class KitPhysicsFilters : public KitTest {
protected:
    // A filter answering `kind` for the given layers, its list calling the probe, not yet woken.
    template <class Filter>
    Filter& filter(typename Filter::ColliderList kind, LayerMask mask, float delay = 0.1f,
                   const std::string& name = "Filter") {
        Filter& f = build<Filter>(name);
        // The filter is its own target, so creation finds one and logs no error. Tests about the
        // target replace it before waking the filter.
        f.target = &f.object();
        f.colliderType = kind;
        f.selectLayers = mask;
        f.delayTime = delay;
        // A test that needs another response empties this list first; otherwise the probe would be
        // called as well.
        callProbe(f.triggerEvents);
        return f;
    }

    // Makes a bare object without collider or body, which is enough where the event is handed to
    // the filter directly.
    SceneObject& other(const std::string& name, int layer, Vector3 position = {}) {
        SceneObject& o = engine.createObject(name, &scene);
        o.setLayer(layer);
        o.transform().setPosition(position);
        return o;
    }

    // A static box collider (or trigger volume) whose object carries the filter.
    void ground(G_AddCollider& f, Vector3 size, bool trigger = false) {
        BoxCollider& box = f.object().addComponent<BoxCollider>();
        box.setSize(size);
        box.setIsTrigger(trigger);
    }

    // The collider keeps its default size; the landing test counts on a half height of 0.5.
    RigidBody& fallingBox(const std::string& name, int layer, Vector3 position) {
        SceneObject& box = other(name, layer, position);
        box.addComponent<BoxCollider>();
        return box.addComponent<RigidBody>();
    }

    // These variables live as long as the fixture, so a test that lands several boxes has to reset
    // them between cases.
    Var_Vector3& hitPosition = engine.assets().create<Var_Vector3>("V3_HitPosition");
    Var_Vector3& hitRotation = engine.assets().create<Var_Vector3>("V3_HitRotation");
    Var_Vector3& hitScale = engine.assets().create<Var_Vector3>("V3_HitScale");
};

using Kind = G_AddCollider::ColliderList;
using Kind2D = G_AddCollider_2D::ColliderList;

// ---- The layer list ---------------------------------------------------------------------------

struct LayerCase {
    const char* name;
    uint32_t mask;
    std::vector<int32_t> expected;
};

// Lists 0 to 31 in ascending order, the order in which the filter is expected to build its own
// list.
std::vector<int32_t> everyLayer() {
    std::vector<int32_t> all;
    for (int32_t i = 0; i < 32; ++i) all.push_back(i);
    return all;
}

// Bit 31 appears alone and in the full mask, because a loop that stops one layer early or a test
// on a signed value would lose just that bit.
const LayerCase kLayerCases[] = {
    {"no layer", 0u, {}},
    {"layer 0", 1u, {0}},
    {"layer 31 only", 1u << 31, {31}},
    {"the game's layers", (1u << 8) | (1u << 9) | (1u << 14) | (1u << 15) | (1u << 18), {8, 9, 14, 15, 18}},
    {"every layer", 0xFFFFFFFFu, everyLayer()},
};

TEST_F(KitPhysicsFilters, LayerListFromMaskIncludesBit31) {
    // The counter is advanced in the second statement, so both filters of a case carry the same
    // number, such as F3_0 and F2_0.
    int index = 0;
    for (const LayerCase& c : kLayerCases) {
        SCOPED_TRACE(c.name);
        auto& f3 = filter<G_AddCollider>(Kind::CollisionBegin, LayerMask{c.mask}, 0.1f, "F3_" + std::to_string(index));
        auto& f2 = filter<G_AddCollider_2D>(Kind2D::CollisionBegin, LayerMask{c.mask}, 0.1f,
                                            "F2_" + std::to_string(index++));
        wake(f3);
        wake(f2);
        EXPECT_EQ(f3.selectedLayers, c.expected);
        EXPECT_EQ(f2.selectedLayers, c.expected);
    }
}

// ---- Creation: the target and its body ---------------------------------------------------------

TEST_F(KitPhysicsFilters, CreationTakesTheTargetsBodyAndReportsAMissingTarget) {
    LogCapture log;
    // The body sits on a separate object, so the check below can tell a lookup on the target from
    // one on the filter's own object.
    SceneObject& carrier = other("Carrier", 0);
    RigidBody& body = carrier.addComponent<RigidBody>();
    auto& withBody = filter<G_AddCollider>(Kind::CollisionBegin, layers({kGirls}), 0.1f, "WithBody");
    withBody.target = &carrier;
    auto& withoutTarget = filter<G_AddCollider>(Kind::CollisionBegin, layers({kGirls}), 0.1f, "Lonely");
    withoutTarget.target = nullptr;
    auto& withoutTarget2D = filter<G_AddCollider_2D>(Kind2D::CollisionBegin, layers({kGirls}), 0.1f, "Lonely2D");
    withoutTarget2D.target = nullptr;
    wake(withBody);
    wake(withoutTarget);
    wake(withoutTarget2D);

    EXPECT_EQ(withBody.rigidBody.get(), &body);
    EXPECT_FALSE(withoutTarget.rigidBody);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Target not found on: Lonely"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Target not found on: Lonely2D"));
    // Two errors in all also means that the filter with a target reported nothing.
    EXPECT_EQ(log.count(LogLevel::Error), 2);

    // The filter works without a target.
    SceneObject& girl = other("Girl", kGirls);
    withoutTarget.onContactBegin(Contact{.object = &girl});
    // Twice the default delay of 0.1 s, which leaves room for the response to come due.
    run(0.2);
    EXPECT_EQ(probe.count(), 1);
}

// ---- Which event each kind answers --------------------------------------------------------------

// Delivers event kind `event` (1..6) of the 3D hooks to the filter, with `party` as the other side.
void deliver(G_AddCollider& f, int event, SceneObject& party) {
    // Calls the hook directly, with no physics step involved, and fills in just the other party.
    // The numbers follow the values of ColliderList, so that a kind answers the event with the
    // same number; changing the order of either breaks the comparison in the test below.
    const Contact contact{.object = &party};
    const VolumeEvent volume{.object = &party};
    switch (event) {
    case 1: f.onContactBegin(contact); break;
    case 2: f.onContactStay(contact); break;
    case 3: f.onContactEnd(contact); break;
    case 4: f.onVolumeEnter(volume); break;
    case 5: f.onVolumeStay(volume); break;
    case 6: f.onVolumeExit(volume); break;
    }
}

// The same numbering for the 2D hooks, as an overload, so a test can hand one event to both
// filters in the same way.
void deliver(G_AddCollider_2D& f, int event, SceneObject& party) {
    Contact2D contact;
    contact.object = &party;
    VolumeEvent2D volume;
    volume.object = &party;
    switch (event) {
    case 1: f.onContactBegin2D(contact); break;
    case 2: f.onContactStay2D(contact); break;
    case 3: f.onContactEnd2D(contact); break;
    case 4: f.onVolumeEnter2D(volume); break;
    case 5: f.onVolumeStay2D(volume); break;
    case 6: f.onVolumeExit2D(volume); break;
    }
}

// Runs through every pairing of kind and event. Kind 0 equals no event number, so its filters must
// stay silent throughout.
TEST_F(KitPhysicsFilters, EachKindAnswersOnlyItsOwnEvent) {
    SceneObject& girl = other("Girl", kGirls);
    for (int kind = 0; kind < G_AddCollider::kColliderListCount; ++kind) {
        for (int event = 1; event <= 6; ++event) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", event " + std::to_string(event));
            const std::string suffix = std::to_string(kind) + "_" + std::to_string(event);
            // Each pairing gets new filters, so no pending response or changed state carries over.
            // The earlier ones stay awake but hear nothing, as events are delivered to a single
            // filter at a time.
            auto& f3 = filter<G_AddCollider>(static_cast<Kind>(kind), layers({kGirls}), 0.0f, "F3_" + suffix);
            auto& f2 = filter<G_AddCollider_2D>(static_cast<Kind2D>(kind), layers({kGirls}), 0.0f, "F2_" + suffix);
            wake(f3);
            wake(f2);
            probe.times.clear();
            deliver(f3, event, girl);
            deliver(f2, event, girl);
            // The delay is zero, so one frame is enough for the response.
            engine.frame();
            // A match counts 2, one call from the 3D filter and one from the 2D filter.
            EXPECT_EQ(probe.count(), kind == event ? 2 : 0);
        }
    }
}

TEST_F(KitPhysicsFilters, OtherPartyOnAnUnselectedLayerIsIgnored) {
    // Two layers are selected, with layer 14 lying between them: a comparison by range instead of
    // by membership would let the obstacle through.
    auto& f = filter<G_AddCollider>(Kind::TriggerEnter, layers({kGirls, 31}), 0.0f);
    wake(f);
    deliver(f, 4, other("Obstacle", kObstacles));
    run(0.1);
    EXPECT_EQ(probe.count(), 0);
    deliver(f, 4, other("Top", 31));
    run(0.1);
    EXPECT_EQ(probe.count(), 1);
}

// ---- The pending response and the hit values ----------------------------------------------------

TEST_F(KitPhysicsFilters, MatchesWhilePendingAreAbsorbedButLeaveTheLatestHitValues) {
    auto& f = filter<G_AddCollider>(Kind::CollisionBegin, layers({kGirls}), 0.1f);
    // The probe is taken off so that the reader is the only response.
    f.triggerEvents = {};
    useVariable(f.hitPosition, hitPosition);
    useVariable(f.hitRotation, hitRotation);
    useVariable(f.hitScale, hitScale);
    HitReader& reader = engine.createObject("Reader", &scene).addComponent<HitReader>();
    reader.position = &hitPosition;
    reader.rotation = &hitRotation;
    reader.scale = &hitScale;
    // Stops the test here if the entry cannot be found; the later checks would otherwise fail with
    // a less clear message.
    ASSERT_TRUE(f.triggerEvents.add(reader, "OnTriggerRead"));
    wake(f);

    // Taken before the first match, as the delay is measured from there.
    const double firstAt = now();
    for (int i = 1; i <= 3; ++i) {
        // Each object carries its number in all three values: the third has x = 3, a turn of 90
        // degrees and a y scale of 3. The reader's record therefore shows which match it came
        // from.
        SceneObject& girl = other("Girl" + std::to_string(i), kGirls, {float(i), 0, 0});
        girl.transform().setEulerAngles({0, 30.0f * i, 0});
        girl.transform().setLocalScale({1, float(i), 1});
        deliver(f, 1, girl);
        // The value is written during the event itself, also for the second and third match, which
        // start no response of their own.
        EXPECT_EQ(hitPosition.Value, (Vector3{float(i), 0, 0}));
        // No frame follows the third match, so all three fall within two frames, inside the 0.1 s
        // delay.
        if (i < 3) engine.frame();
    }
    run(0.3);

    // A single record for three matches, holding the values of the third.
    ASSERT_EQ(reader.seen.size(), 1u);
    EXPECT_EQ(reader.seen[0].position, (Vector3{3, 0, 0}));
    EXPECT_NEAR(reader.seen[0].rotation.y, 90.0f, 1e-3f);
    EXPECT_EQ(reader.seen[0].scale, (Vector3{1, 3, 1}));
    // The list runs one delay after the first match, not after the last.
    expectDueAt(reader.seen[0].at, firstAt, 0.1);
}

TEST_F(KitPhysicsFilters, HitValuesGoToTheConstantSideAndAReferenceWithoutVariableIsSkipped) {
    LogCapture log;
    auto& f = filter<G_AddCollider>(Kind::CollisionBegin, layers({kGirls}), 0.0f);
    f.hitPosition.useConstant = false;  // and no variable: nothing to write into
    wake(f);
    SceneObject& girl = other("Girl", kGirls, {1, 2, 3});
    girl.transform().setLocalScale({2, 2, 2});
    deliver(f, 1, girl);
    run(0.1);
    EXPECT_EQ(probe.count(), 1);
    // hitScale was never given a variable, so the scale lands in the constant of the reference.
    EXPECT_EQ(f.hitScale.constantValue, (Vector3{2, 2, 2}));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// ---- The enable flag ---------------------------------------------------------------------------

TEST_F(KitPhysicsFilters, DisabledFilterWritesNothingUntilEnabledAgain) {
    auto& f = filter<G_AddCollider>(Kind::CollisionBegin, layers({kGirls}), 0.0f);
    useVariable(f.hitPosition, hitPosition);
    wake(f);
    // A marker that no hit in this test produces, set after the wake so that any write by the
    // disabled filter would show.
    hitPosition.Value = {-1, -1, -1};
    SceneObject& girl = other("Girl", kGirls, {4, 5, 6});

    f.OnTriggerDisableCollider();
    deliver(f, 1, girl);
    run(0.1);
    EXPECT_EQ(probe.count(), 0);
    EXPECT_EQ(hitPosition.Value, (Vector3{-1, -1, -1}));

    f.OnTriggerEnableCollider();
    deliver(f, 1, girl);
    run(0.1);
    // One call, not two: the match made while the filter was disabled is dropped and does not fire
    // later.
    EXPECT_EQ(probe.count(), 1);
    EXPECT_EQ(hitPosition.Value, (Vector3{4, 5, 6}));
}

TEST_F(KitPhysicsFilters, SharedEnableVariableSwitchesEveryFilterHoldingIt) {
    Var_Boolean& enabled = engine.assets().create<Var_Boolean>("B_Filters");
    // Must be true before the events, as both filters now read their switch from this variable
    // instead of their own constant.
    enabled.Value = true;
    auto& a = filter<G_AddCollider>(Kind::CollisionBegin, layers({kGirls}), 0.0f, "A");
    auto& b = filter<G_AddCollider_2D>(Kind2D::CollisionBegin, layers({kGirls}), 0.0f, "B");
    useVariable(a.isEnableCollider, enabled);
    useVariable(b.isEnableCollider, enabled);
    wake(a);
    wake(b);
    // Disabling one filter writes into the shared variable, and that is what silences the other,
    // 2D filter too.
    a.OnTriggerDisableCollider();
    EXPECT_FALSE(enabled.Value);
    SceneObject& girl = other("Girl", kGirls);
    deliver(a, 1, girl);
    deliver(b, 1, girl);
    run(0.1);
    EXPECT_EQ(probe.count(), 0);
}

TEST_F(KitPhysicsFilters, DirectCallInvokesTheListAtOnce) {
    // Kind, mask and delay are all set so that no event could lead to a response within the test.
    auto& f = filter<G_AddCollider>(Kind::Nothing, LayerMask{}, 5.0f);
    auto& f2 = filter<G_AddCollider_2D>(Kind2D::Nothing, LayerMask{}, 5.0f, "Filter2D");
    wake(f);
    wake(f2);
    f.OnTriggerCollisionEvents();
    f2.OnTriggerCollisionEvents();
    // No frame has run since the calls, so the 5 s delay plays no part in them.
    EXPECT_EQ(probe.count(), 2);
}

// ---- In a 3D world ------------------------------------------------------------------------------

struct FallCase {
    const char* name;
    int layer;
    int expectedCalls;
};

// The same fall is made twice with just the layer changed, so a missing call comes from the filter
// and not from a missing contact.
TEST_F(KitPhysicsFilters, FallingBoxLandingOnTheGroundFiresForSelectedLayersOnly) {
    const FallCase cases[] = {{"a girl", kGirls, 1}, {"an obstacle", kObstacles, 0}};
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        probe.times.clear();
        auto& f = filter<G_AddCollider>(Kind::CollisionBegin, layers({kGirls}), 0.1f, std::string("Ground ") + c.name);
        useVariable(f.hitPosition, hitPosition);
        ground(f, {10, 1, 10});
        wake(f);
        // Cleared after the wake, so that the height checked below was written by this landing.
        hitPosition.Value = {};
        RigidBody& box = fallingBox(std::string("Box ") + c.name, c.layer, {0, 3, 0});
        run(2.0);
        EXPECT_EQ(probe.count(), c.expectedCalls);
        if (c.expectedCalls > 0) {
            // The ground is 1 high and centred at 0, so its top is at 0.5. A box with a half
            // height of 0.5 comes to rest at 1.0, which is the position of the other party and not
            // the contact point.
            EXPECT_NEAR(hitPosition.Value.y, 1.0f, 0.1f);
        }
        // Both objects are removed before the next case, whose ground stands in the same place.
        engine.destroy(box.object());
        engine.destroy(f.object());
        engine.frame();
    }
}

// Two volumes of equal size share one place, so a single falling box enters and leaves both, and
// each filter picks out its own event.
TEST_F(KitPhysicsFilters, BoxFallingThroughATriggerVolumeFiresOnEnterAndExit) {
    auto& enter = filter<G_AddCollider>(Kind::TriggerEnter, layers({kGirls}), 0.0f, "Enter");
    ground(enter, {4, 1, 4}, true);
    auto& exit = filter<G_AddCollider>(Kind::TriggerExit, layers({kGirls}), 0.0f, "Exit");
    ground(exit, {4, 1, 4}, true);
    exit.triggerEvents = {};
    // The number marks calls from the exit filter, so they can be told from the plain calls of the
    // enter filter.
    callProbe(exit.triggerEvents, 7);
    wake(enter);
    wake(exit);
    fallingBox("Girl", kGirls, {0, 3, 0});
    run(2.0);
    EXPECT_EQ(probe.count(), 2);
    // One of the two calls carries the exit mark, which leaves the other to the enter filter.
    EXPECT_EQ(probe.marks, std::vector<int32_t>{7});
}

TEST_F(KitPhysicsFilters, LastingContactOnAStayKindRepeatsAboutOncePerDelay) {
    auto& f = filter<G_AddCollider>(Kind::CollisionStay, layers({kGirls}), 0.1f);
    ground(f, {10, 1, 10});
    wake(f);
    // The box starts 0.2 above its resting height of 1.0, so it lands early.
    fallingBox("Girl", kGirls, {0, 1.2f, 0});
    // The first second covers the fall and the settling; its calls are thrown away so that only
    // steady contact is counted.
    run(1.0);
    probe.times.clear();
    run(1.0);
    // With a delay of 0.1 s at most 10 calls fit into a second. Each new wait starts with the
    // first stay event after a response, which costs a little time, hence the lower bound of 8.
    EXPECT_GE(probe.count(), 8);
    EXPECT_LE(probe.count(), 10);
}

// ---- In a 2D world ------------------------------------------------------------------------------

TEST_F(KitPhysicsFilters, TwoDimensionalFilterHearsLandingsAndVolumeStays) {
    auto& landing = filter<G_AddCollider_2D>(Kind2D::CollisionBegin, layers({kGirls}), 0.1f, "Ground2D");
    landing.object().addComponent<BoxCollider2D>().size = {10, 1};
    auto& staying = filter<G_AddCollider_2D>(Kind2D::TriggerStay, layers({kGirls}), 0.1f, "Volume2D");
    staying.triggerEvents = {};
    callProbe(staying.triggerEvents, 2);
    // The ground reaches from x = -5 to 5, so at x = 20 the volume and its floater are clear of
    // the falling box.
    staying.object().transform().setPosition({20, 0, 0});
    BoxCollider2D& volume = staying.object().addComponent<BoxCollider2D>();
    volume.size = {2, 2};
    volume.isTrigger = true;
    wake(landing);
    wake(staying);

    SceneObject& faller = other("Faller", kGirls, {0, 3, 0});
    faller.addComponent<BoxCollider2D>();
    faller.addComponent<RigidBody2D>();
    SceneObject& floater = other("Floater", kGirls, {20, 0, 0});
    floater.addComponent<BoxCollider2D>().size = {0.5f, 0.5f};
    // Without gravity the floater stays inside the 2 by 2 volume, so its stay events last for the
    // whole run.
    floater.addComponent<RigidBody2D>().gravityScale = 0;
    run(1.0);

    // Stays repeat about once per delay; the landing fires once.
    const auto stays = static_cast<int>(std::count(probe.marks.begin(), probe.marks.end(), 2));
    EXPECT_EQ(probe.count() - stays, 1);
    EXPECT_GE(stays, 7);
}

} // namespace
} // namespace seaside::kit::test
