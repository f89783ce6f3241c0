// The world-state hash: equal worlds hash equal in any engine, and each part of the state it
// covers changes it.
#include "engine_fixture.h"

#include "platform/core/world_hash.h"

#include <functional>
#include <memory>

namespace seaside::test {
namespace {

// A component with one reflected field. buildWorld puts it on the Car, where the "component
// disabled" case finds it again by type.
class HashSpinner : public Component {
public:
    float speed = 0;
    static void reflect(TypeBuilder<HashSpinner>& type) {
        type.name("Test.Hash.Spinner");
        type.field("speed", &HashSpinner::speed);
    }
};

// Reflects a name but no fields, so the "component added" case can pass only if the hash covers a
// component's presence, not just its field values.
class HashTrail : public Component {
public:
    static void reflect(TypeBuilder<HashTrail>& type) { type.name("Test.Hash.Trail"); }
};

// A variable asset with a field of each plain kind, and one the hash leaves out.
class HashSettings : public DataAsset {
public:
    bool flag = false;
    int32_t count = 0;
    float ratio = 0.5f;
    std::string label = "start";
    Vector3 offset;
    std::vector<int32_t> steps{1, 2};
    int32_t uses = 0;
    // Set to the Car by buildWorld, so its target sits at a different address in each engine. No
    // case changes it and expects a new hash.
    Ref<SceneObject> anchor;
    static void reflect(TypeBuilder<HashSettings>& type) {
        type.name("Test.Hash.Settings");
        type.field("flag", &HashSettings::flag);
        type.field("count", &HashSettings::count);
        type.field("ratio", &HashSettings::ratio);
        type.field("label", &HashSettings::label);
        type.field("offset", &HashSettings::offset);
        type.field("steps", &HashSettings::steps);
        // Being runtime-only doesn't take a field out of the hash: the "runtime-only variable"
        // case sets this from 0 to 1 and expects a different result.
        type.field("uses", &HashSettings::uses).runtimeOnly();
        type.field("anchor", &HashSettings::anchor);
    }
};

// Two scenes: a car with a wheel under it, and a flag; a settings asset.
void buildWorld(Engine& engine) {
    engine.createScene("Track");
    SceneObject& car = engine.createObject("Car");
    car.transform().setLocalPosition({1, 0.5f, 2});
    car.addComponent<HashSpinner>();
    SceneObject& wheel = engine.createObject("Wheel");
    wheel.transform().setParent(&car.transform());
    wheel.addComponent<HashTrail>();
    Scene& second = engine.createScene("Props");
    // The scene is passed explicitly here, while the Car and Wheel are created before this second
    // scene exists.
    engine.createObject("Flag", &second).setLayer(3);
    // A field holding an address: the hash must not depend on it.
    engine.assets().create<HashSettings>("S_Settings").anchor = Ref<SceneObject>(&car);
}

struct World {
    World() { buildWorld(engine); }
    // The name must be one the world holds at that moment, because the result is dereferenced
    // without a check. After the "object renamed" case, "Flag" no longer finds anything.
    SceneObject& object(std::string_view name) {
        SceneObject* found = nullptr;
        engine.forEachObject([&](SceneObject& o) {
            if (o.name() == name) found = &o;
            // True while nothing has matched, then false, which tells the walk it can end.
            return found == nullptr;
        });
        return *found;
    }
    HashSettings& settings() { return *engine.assets().find<HashSettings>("S_Settings"); }

    // Declared after the constructor but still built before its body runs, so buildWorld receives
    // a finished engine.
    Engine engine{EngineConfig{.memoryPrefs = true}};
};

using WorldHashTest = EngineTest;

TEST_F(WorldHashTest, TheSameWorldHashesTheSameInAnotherEngine) {
    buildWorld(engine);
    const uint64_t here = worldHash(engine);
    EXPECT_EQ(worldHash(engine), here) << "hashing changes nothing";

    // A second engine at other addresses, with other objects allocated before it.
    std::vector<std::unique_ptr<int[]>> padding;
    // Blocks of 97 to 160 ints, held until the test ends so that the second engine can't reuse
    // their memory.
    for (int i = 0; i < 64; ++i) padding.push_back(std::make_unique<int[]>(97 + i));
    auto other = std::make_unique<Engine>(EngineConfig{.memoryPrefs = true});
    buildWorld(*other);
    EXPECT_EQ(worldHash(*other), here);

    // Both engines must run the same number of frames, since a single frame is enough to change
    // the hash.
    engine.runFrames(5);
    other->runFrames(5);
    EXPECT_EQ(worldHash(*other), worldHash(engine));
}

TEST_F(WorldHashTest, EachPartOfTheStateChangesTheHash) {
    struct Case {
        const char* change;
        std::function<void(World&)> apply;
    };
    // Each change must differ from what buildWorld set up, or the case would fail for the wrong
    // reason: the layer goes from 3 to 4, the steps from {1, 2} to {1, 2, 3}, and the Car moves by
    // only 0.0001 in z.
    const Case cases[] = {
        {"object moved", [](World& t) { t.object("Car").transform().setLocalPosition({1, 0.5f, 2.0001f}); }},
        {"child moved", [](World& t) { t.object("Wheel").transform().setLocalPosition({0, -0.25f, 0}); }},
        {"object turned", [](World& t) { t.object("Car").transform().setLocalEulerAngles({0, 90, 0}); }},
        {"object scaled", [](World& t) { t.object("Flag").transform().setLocalScale({2, 2, 2}); }},
        {"object renamed", [](World& t) { t.object("Flag").setName("Banner"); }},
        {"object tagged", [](World& t) { t.object("Flag").setTag("Finish"); }},
        {"object deactivated", [](World& t) { t.object("Wheel").setActive(false); }},
        {"layer changed", [](World& t) { t.object("Flag").setLayer(4); }},
        {"child moved to the root", [](World& t) { t.object("Wheel").transform().setParent(nullptr, false); }},
        {"component disabled", [](World& t) { t.object("Car").getComponent<HashSpinner>()->setEnabled(false); }},
        {"component added", [](World& t) { t.object("Flag").addComponent<HashTrail>(); }},
        {"object added", [](World& t) { t.engine.createObject("Cone"); }},
        {"bool variable", [](World& t) { t.settings().flag = true; }},
        {"integer variable", [](World& t) { t.settings().count = 1; }},
        {"float variable", [](World& t) { t.settings().ratio = 0.50001f; }},
        {"text variable", [](World& t) { t.settings().label = "finish"; }},
        {"vector variable", [](World& t) { t.settings().offset = {0, 0, 1}; }},
        {"list variable", [](World& t) { t.settings().steps.push_back(3); }},
        {"runtime-only variable", [](World& t) { t.settings().uses = 1; }},
        {"asset added", [](World& t) { t.engine.assets().create<HashSettings>("S_Other"); }},
        {"a frame ran", [](World& t) { t.engine.frame(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A new world per case keeps changes from piling up, so a differing hash can be put down
        // to that one change.
        World fresh;
        const uint64_t before = worldHash(fresh.engine);
        c.apply(fresh);
        EXPECT_NE(worldHash(fresh.engine), before);
    }

    // Same frame count, different scaled time.
    World normal, slow;
    // Set before either world's only frame, so the scale is in force when that frame advances the
    // time.
    slow.engine.time().timeScale = 0.5f;
    normal.engine.frame();
    slow.engine.frame();
    EXPECT_NE(worldHash(slow.engine), worldHash(normal.engine));
}

TEST(WorldHashText, IsSixteenHexDigitsAndReadsBack) {
    EXPECT_EQ(worldHashText(0), "0000000000000000");
    EXPECT_EQ(worldHashText(0x0123456789abcdefull), "0123456789abcdef");
    EXPECT_EQ(parseWorldHash("0123456789ABCDEF"), 0x0123456789abcdefull);
    // All bits set is a valid hash, so it can't double as the parser's failure value.
    EXPECT_EQ(parseWorldHash("ffffffffffffffff"), ~0ull);
    // The first three have the wrong length: 0, 3 and 17 characters. The rest have exactly 16, so
    // only a check of each character refuses them; strtoull in base 16 would accept the "0x", the
    // minus sign and the leading space.
    for (const char* bad : {"", "123", "0123456789abcdef0", "0x23456789abcdef", "0123456789abcdeg", "-123456789abcdef",
                            " 123456789abcdef"})
        EXPECT_FALSE(parseWorldHash(bad)) << bad;
}

} // namespace
} // namespace seaside::test
