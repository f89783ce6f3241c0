// One field set from scene-file JSON as a file sets it (the inspector's edits, hot reload): the
// loader's checks apply, a refused value leaves the field as it was, runtime state is never set.
#include "platform/content/field_reader.h"
#include "platform/content/field_writer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/reflect/reference.h"
#include "platform/reflect/response_list.h"

#include <gtest/gtest.h>

namespace seaside {
namespace {

enum class FrMode : int32_t { Idle, Run, Jump };
// Same order as FrMode, whose values run 0, 1, 2, so a name's index is its value.
constexpr const char* kModeNames[] = {"Idle", "Run", "Jump"};
// Has no enumerators of its own. It holds a set of bits whose names come from kMomentNames, which
// is why the field is registered with mask().
enum class FrMoments : int32_t {};
constexpr const char* kMomentNames[] = {"OnCreate", "OnActivate", "OnFirstFrame"};

struct FrCounter : DataAsset {
    int32_t Value = 0;
    void Reset() { Value = 0; }
    static void reflect(TypeBuilder<FrCounter>& t) {
        t.name("FieldReaderTest.FrCounter");
        t.field("Value", &FrCounter::Value);
        t.entry("Reset", &FrCounter::Reset);
    }
};

// Has a field for each kind of value the reader is tried on, from plain numbers to references,
// lists and response lists.
struct FrGadget : Component {
    float speed = 0.5f;
    int32_t count = 0;
    std::string label;
    Color tint;
    FrMode mode = FrMode::Idle;
    FrMoments moments{};
    LayerMask layers;
    FrCounter* counter = nullptr;
    Ref<SceneObject> target;
    ResponseList onFire;
    Reference<int32_t, FrCounter> amount;
    std::vector<float> weights;
    int32_t seen = 0;

    static void reflect(TypeBuilder<FrGadget>& t) {
        t.name("FieldReaderTest.FrGadget");
        // The range is what makes the reader refuse 1.5 although it is a valid float.
        t.field("speed", &FrGadget::speed).range(0, 1);
        t.field("count", &FrGadget::count);
        t.field("label", &FrGadget::label);
        t.field("tint", &FrGadget::tint);
        t.field("mode", &FrGadget::mode).enumNames(kModeNames);
        t.field("moments", &FrGadget::moments).enumNames(kMomentNames).mask();
        t.field("layers", &FrGadget::layers);
        t.field("counter", &FrGadget::counter);
        t.field("target", &FrGadget::target);
        t.field("onFire", &FrGadget::onFire);
        t.field("amount", &FrGadget::amount);
        t.field("weights", &FrGadget::weights);
        // Marks the field as state of the running game, so setting it is refused even when the
        // value, such as 5, fits its type.
        t.field("seen", &FrGadget::seen).runtimeOnly();
    }
};

// One attempt to set a field. `stored` is the writer's text, which may differ from the input: a
// tint of [1, 0, 0] comes back as [1, 0, 0, 1]. `refusal` is a piece the error must contain, and
// the default "" accepts any message.
struct Case {
    const char* field;
    const char* json;
    const char* stored; // as the writer reads it back; null: refused
    const char* refusal = "";
};

class FieldReaderTest : public testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        // Must exist before the rows that name "I_Score" run, since asset names are looked up in
        // this engine. "I_Lives" is left out so that looking it up fails.
        engine.assets().create<FrCounter>("I_Score");
        gadget = &engine.createObject("Gadget").addComponent<FrGadget>();
    }
    void TearDown() override { Log::setQuiet(false); }

    // Dereferences the lookup unchecked, so the name must be one that FrGadget registers.
    const FieldInfo& field(const char* name) const { return *Registry::typeOf<FrGadget>().field(name); }

    Engine engine{EngineConfig{.memoryPrefs = true, .memoryAnalytics = true}};
    FrGadget* gadget = nullptr;
};

TEST_F(FieldReaderTest, ValuesAreCheckedAndStoredAsAFileStoresThem) {
    // All rows act on the same gadget in order, so a refused row is tested against what earlier
    // rows stored. After "speed" takes 0.25, the refused 1.5 must leave 0.25 and not the initial
    // 0.5.
    const Case cases[] = {
        {"speed", "0.25", "0.25"},
        {"speed", "1.5", nullptr, "1.5"}, // outside its range
        {"speed", "\"fast\"", nullptr, "expected"},
        {"count", "-7", "-7"},
        {"count", "2.5", nullptr, "expected"},
        {"label", "\"say \\\"hi\\\"\"", "\"say \\\"hi\\\"\""},
        {"tint", "[1, 0, 0]", "[1, 0, 0, 1]"},
        {"mode", "\"Jump\"", "\"Jump\""},
        {"mode", "\"Fly\"", nullptr, "Fly"},
        {"moments", "[\"OnCreate\", \"OnFirstFrame\"]", "[\"OnCreate\", \"OnFirstFrame\"]"},
        {"layers", "[0, 8, 31]", "[0, 8, 31]"},
        {"layers", "[32]", nullptr, "32"},
        {"counter", "\"I_Score\"", "\"I_Score\""},
        {"counter", "\"I_Lives\"", nullptr, "I_Lives"},
        {"counter", "null", "null"},
        {"amount", "{\"variable\": \"I_Score\"}", "{\"variable\": \"I_Score\"}"},
        {"amount", "3", "3"},
        {"weights", "[0.5, 2]", "[0.5, 2]"},
        {"onFire", "[{\"target\": \"@I_Score\", \"call\": \"Reset\"}]",
         "[{\"target\": \"@I_Score\", \"call\": \"Reset\"}]"},
        // Ids name objects of a scene file only.
        {"target", "\"door\"", nullptr, "door"},
        {"target", "null", "null"},
        {"seen", "5", nullptr, "runtime state"},
        {"count", "{ not json", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        // Taken before the attempt, in the writer's text form, so one comparison works for every
        // kind of field.
        const std::string before = fieldJson(field(c.field), *gadget);
        std::string error;
        const bool stored = setFieldJson(engine, ".", field(c.field), *gadget, c.json, error);
        EXPECT_EQ(stored, c.stored != nullptr) << error;
        if (c.stored) {
            EXPECT_EQ(fieldJson(field(c.field), *gadget), c.stored);
        } else {
            // A refusal must always say something. The next check alone would let an empty error
            // through where `refusal` is "".
            EXPECT_FALSE(error.empty());
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            EXPECT_EQ(fieldJson(field(c.field), *gadget), before) << "a refused value changes nothing";
        }
    }
}

TEST_F(FieldReaderTest, AnAssetNamedIsTheEnginesOwn) {
    std::string error;
    ASSERT_TRUE(setFieldJson(engine, ".", field("counter"), *gadget, "\"I_Score\"", error)) << error;
    // Compares pointers: the field must refer to the engine's existing asset, not to a copy with
    // the same name.
    EXPECT_EQ(gadget->counter, engine.assets().find<FrCounter>("I_Score"));
}

} // namespace
} // namespace seaside
