// Field values written back as scene files write them: every kind, read back by the loader to the
// same values, runtime state apart, and objects named as the files name them.
#include "platform/content/content.h"
#include "platform/content/field_writer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace seaside {
namespace {

namespace fs = std::filesystem;

enum class FwMode : int32_t { Idle, Run, Jump };
constexpr const char* kModeNames[] = {"Idle", "Run", "Jump"};
enum class FwMoments : int32_t {};
constexpr const char* kMomentNames[] = {"OnCreate", "OnActivate", "OnFirstFrame"};

struct FwCounter : DataAsset {
    int32_t Value = 0;
    void Reset() { Value = 0; }
    static void reflect(TypeBuilder<FwCounter>& t) {
        t.name("FieldWriterTest.FwCounter");
        t.field("Value", &FwCounter::Value);
        t.entry("Reset", &FwCounter::Reset);
    }
};

struct FwGadget : Component {
    bool flag = false;
    int32_t count = 0;
    float speed = 1;
    std::string label;
    Vector2 size;
    Vector3 offset;
    Color tint;
    FwMode mode = FwMode::Idle;
    FwMoments moments{};
    LayerMask layers;
    FwCounter* counter = nullptr;
    Ref<SceneObject> target;
    Ref<FwGadget> partner;
    ResponseList onFire;
    Reference<int32_t, FwCounter> amount;
    Reference<float, FwCounter> scale;
    std::vector<float> weights;
    std::vector<Ref<SceneObject>> items;
    Ref<SceneObject> prefab;
    int32_t seen = 0;

    void OnTriggerAdd(int32_t n) { count += n; }
    void OnTriggerAim(SceneObject* object) { target = object; }
    void onCreate() override { seen = 41; }

    static void reflect(TypeBuilder<FwGadget>& t) {
        t.name("FieldWriterTest.FwGadget");
        t.field("flag", &FwGadget::flag);
        t.field("count", &FwGadget::count);
        t.field("speed", &FwGadget::speed);
        t.field("label", &FwGadget::label);
        t.field("size", &FwGadget::size);
        t.field("offset", &FwGadget::offset);
        t.field("tint", &FwGadget::tint);
        t.field("mode", &FwGadget::mode).enumNames(kModeNames);
        t.field("moments", &FwGadget::moments).enumNames(kMomentNames).mask();
        t.field("layers", &FwGadget::layers);
        t.field("counter", &FwGadget::counter);
        t.field("target", &FwGadget::target);
        t.field("partner", &FwGadget::partner);
        t.field("onFire", &FwGadget::onFire);
        t.field("amount", &FwGadget::amount);
        t.field("scale", &FwGadget::scale);
        t.field("weights", &FwGadget::weights);
        t.field("items", &FwGadget::items);
        t.field("prefab", &FwGadget::prefab);
        t.field("seen", &FwGadget::seen).runtimeOnly();
        t.entry("OnTriggerAdd", &FwGadget::OnTriggerAdd);
        t.entry("OnTriggerAim", &FwGadget::OnTriggerAim);
    }
};

// Every kind, as a scene file writes it (and as the writer must give it back).
const nlohmann::json kFields = nlohmann::json::parse(R"({
  "flag": true, "count": -7, "speed": 0.1, "label": "say \"hi\"\n", "size": [1, 2.5], "offset": [4, 5, 6],
  "tint": [0.5, 0.25, 1, 1], "mode": "Jump", "moments": ["OnCreate", "OnFirstFrame"], "layers": [0, 8, 31],
  "counter": "I_Score", "target": "door", "partner": "door",
  "onFire": [ { "target": "door", "call": "FwGadget.OnTriggerAdd", "argument": 4 },
              { "target": "door", "call": "FwGadget.OnTriggerAim", "argument": "gadget" },
              { "target": "@I_Score", "call": "Reset" },
              { "target": "door", "call": "SetActive", "argument": false } ],
  "amount": { "variable": "I_Score" }, "scale": 2.5, "weights": [0.5, 1e-07], "items": ["door", "gadget"],
  "prefab": { "template": "templates/crate.json" } })");

class FieldWriterTest : public testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        Registry::typeOf<FwCounter>();
        Registry::typeOf<FwGadget>();
        std::string pattern = (fs::temp_directory_path() / "seaside_fields_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        fs::remove_all(root_);
        Log::setQuiet(false);
    }

    void write(const fs::path& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }

    // Loads a scene whose "gadget" object has a FwGadget with these fields; null on a fault.
    FwGadget* load(Engine& engine, Content& content, const nlohmann::json& fields) {
        write("build.json", R"({ "format": 1, "scenes": ["scenes/main.scene.json"], "assets": ["assets/"] })");
        write("assets/main.asset.json", R"({ "format": 1, "assets": [ { "type": "FwCounter", "name": "I_Score" } ] })");
        write("templates/crate.json", R"({ "format": 1, "object": { "id": "crate", "children": [ { "name": "Lid" } ] } })");
        nlohmann::json gadget = fields;
        gadget["type"] = "FwGadget";
        const nlohmann::json scene = {
            {"format", 1},
            {"objects", {{{"id", "gadget"}, {"name", "Gadget"}, {"components", {gadget}}},
                         {{"id", "door"}, {"components", {{{"type", "FwGadget"}}}}}}}};
        write("scenes/main.scene.json", scene.dump());
        if (!content.loadBuild(root_ / "build.json")) {
            for (const ContentIssue& issue : content.issues()) ADD_FAILURE() << issue.text();
            return nullptr;
        }
        if (!engine.loadSceneNow(0)) return nullptr;
        return engine.findByName("Gadget")->getComponent<FwGadget>();
    }

    fs::path root_;
};

TEST_F(FieldWriterTest, EveryKindIsWrittenAsTheSceneFileWritesIt) {
    Engine engine(EngineConfig{.memoryPrefs = true});
    Content content(engine);
    FwGadget* gadget = load(engine, content, kFields);
    ASSERT_NE(gadget, nullptr);
    const nlohmann::json written =
        nlohmann::json::parse(fieldsJson(gadget->type(), *gadget, FieldSelection::Authored));
    EXPECT_EQ(written, kFields) << written.dump(2);
    EXPECT_EQ(fieldJson(*gadget->type().field("speed"), *gadget), "0.1") << "the shortest text of the float";

    // Runtime state is kept apart from what a file sets.
    EXPECT_EQ(fieldsJson(gadget->type(), *gadget, FieldSelection::RuntimeOnly), "{\"seen\": 41}");
    EXPECT_FALSE(written.contains("seen"));
}

TEST_F(FieldWriterTest, WrittenFieldsLoadBackToTheSameValues) {
    std::string first;
    {
        Engine engine(EngineConfig{.memoryPrefs = true});
        Content content(engine);
        FwGadget* gadget = load(engine, content, kFields);
        ASSERT_NE(gadget, nullptr);
        // Values changed while running are what is written.
        gadget->count = 12;
        gadget->mode = FwMode::Run;
        gadget->moments = static_cast<FwMoments>(-1); // bits beyond the members: written as a number
        gadget->amount.useConstant = true;
        gadget->amount.constantValue = 3;
        gadget->onFire.calls().clear();
        first = fieldsJson(gadget->type(), *gadget, FieldSelection::Authored);
    }
    const nlohmann::json parsed = nlohmann::json::parse(first);
    EXPECT_EQ(parsed["mode"], "Run");
    EXPECT_EQ(parsed["moments"], 4294967295u);
    EXPECT_EQ(parsed["amount"], 3);
    Engine engine(EngineConfig{.memoryPrefs = true});
    Content content(engine);
    FwGadget* again = load(engine, content, parsed);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(fieldsJson(again->type(), *again, FieldSelection::Authored), first);

    // A number no member has is written as the number (which a file could not hold).
    again->mode = static_cast<FwMode>(7);
    EXPECT_EQ(fieldJson(*again->type().field("mode"), *again), "7");
}

TEST_F(FieldWriterTest, ObjectsAreNamedByIdTemplateOrPath) {
    Engine engine(EngineConfig{.memoryPrefs = true});
    Content content(engine);
    FwGadget* gadget = load(engine, content, kFields);
    ASSERT_NE(gadget, nullptr);
    EXPECT_EQ(objectJson(nullptr), "null");
    EXPECT_EQ(objectJson(&gadget->object()), "\"gadget\"");
    EXPECT_EQ(objectJson(gadget->prefab.get()), "{\"template\": \"templates/crate.json\"}");
    SceneObject& made = engine.createObject("Made \"here\"");
    SceneObject& child = engine.createObject("Child");
    child.transform().setParent(&made.transform());
    EXPECT_EQ(objectJson(&child), "{\"path\": \"Made \\\"here\\\"/Child\"}");
    EXPECT_EQ(hierarchyPath(child), "Made \"here\"/Child");
    // A copy is no object of the file.
    EXPECT_EQ(objectJson(&engine.instantiate(gadget->object())), "{\"path\": \"Gadget(Clone)\"}");
}

TEST_F(FieldWriterTest, TextsAndNumbersAlwaysMakeValidJson) {
    EXPECT_EQ(jsonString("tab\there \x01"), "\"tab\\there \\u0001\"");
    EXPECT_EQ(jsonString("caf\xC3\xA9"), "\"caf\xC3\xA9\"");
    EXPECT_EQ(jsonString("bad \xFF\xC3 end"), "\"bad \xEF\xBF\xBD\xEF\xBF\xBD end\"");
    EXPECT_EQ(jsonString("\xED\xA0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"") << "a surrogate is no UTF-8";

    Engine engine(EngineConfig{.memoryPrefs = true});
    Content content(engine);
    FwGadget* gadget = load(engine, content, kFields);
    ASSERT_NE(gadget, nullptr);
    gadget->speed = std::nanf("");
    gadget->offset = {INFINITY, -INFINITY, 1};
    const nlohmann::json written = nlohmann::json::parse(fieldsJson(gadget->type(), *gadget, FieldSelection::Authored));
    EXPECT_TRUE(written["speed"].is_null());
    EXPECT_EQ(written["offset"], nlohmann::json::parse("[null, null, 1]"));
}

} // namespace
} // namespace seaside
