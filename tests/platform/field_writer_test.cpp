// Field values written back as scene files write them: every kind, read back by the loader to the
// same values, runtime state apart, and objects named as the files name them.
#include "content_types.h"
#include "platform/content/content.h"
#include "platform/content/field_writer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace seaside {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Every kind, as a scene file writes it (and as the writer must give it back).
const nlohmann::json kFields = nlohmann::json::parse(R"({
  "flag": true, "count": 7, "speed": 0.1, "label": "say \"hi\"\n", "size": [1, 2.5], "offset": [4, 5, 6],
  "tint": [0.5, 0.25, 1, 1], "mode": "Jump", "moments": ["OnCreate", "OnFirstFrame"], "layers": [0, 8, 31],
  "counter": "I_Score", "target": "door", "partner": "door",
  "onFire": [ { "target": "door", "call": "CtGadget.OnTriggerAdd", "argument": 4 },
              { "target": "door", "call": "CtGadget.OnTriggerAim", "argument": "gadget" },
              { "target": "@I_Score", "call": "Reset" },
              { "target": "door", "call": "SetActive", "argument": false } ],
  "amount": { "variable": "I_Score" }, "scale": 2.5, "weights": [0.5, 1e-07], "items": ["door", "gadget"],
  "prefab": { "template": "templates/crate.json" } })");

// Builds on a content root on disk: load() writes a small build there and reads it through the
// real loader, so the tests compare the writer's output with what a file actually produced.
class FieldWriterTest : public ContentRootTest {
protected:
    void SetUp() override {
        // Goes quiet before the base sets up, and TearDown undoes the two in reverse, so the
        // base's own setup and cleanup are quiet too.
        Log::setQuiet(true);
        ContentRootTest::SetUp();
    }
    void TearDown() override {
        ContentRootTest::TearDown();
        Log::setQuiet(false);
    }

    // Loads a scene whose "gadget" object has a CtGadget with these fields; null on a fault.
    CtGadget* load(Engine& engine, Content& content, const nlohmann::json& fields) {
        write("build.json", R"({ "format": 1, "scenes": ["scenes/main.scene.json"], "assets": ["assets/"] })");
        write("assets/main.asset.json", R"({ "format": 1, "assets": [ { "type": "CtCounter", "name": "I_Score" } ] })");
        write("templates/crate.json", R"({ "format": 1, "object": { "id": "crate", "children": [ { "name": "Lid" } ] } })");
        // Works on a copy, so the added "type" does not end up in kFields, which the tests compare
        // with later.
        nlohmann::json gadget = fields;
        gadget["type"] = "CtGadget";
        // The "door" object exists for the fields that name it. It needs a CtGadget of its own
        // because "onFire" calls CtGadget entry points on it.
        const nlohmann::json scene = {
            {"format", 1},
            {"objects", {{{"id", "gadget"}, {"name", "Gadget"}, {"components", {gadget}}},
                         {{"id", "door"}, {"components", {{{"type", "CtGadget"}}}}}}}};
        write("scenes/main.scene.json", scene.dump());
        if (!content.loadBuild(root_ / "build.json")) {
            // Turns each loader issue into a test failure, so a null result comes with its reason.
            for (const ContentIssue& issue : content.issues()) ADD_FAILURE() << issue.text();
            return nullptr;
        }
        // Index 0 is the one scene that build.json lists.
        if (!engine.loadSceneNow(0)) return nullptr;
        return engine.findByName("Gadget")->getComponent<CtGadget>();
    }
};

TEST_F(FieldWriterTest, EveryKindIsWrittenAsTheSceneFileWritesIt) {
    Engine engine(EngineConfig{.memoryPrefs = true});
    Content content(engine);
    CtGadget* gadget = load(engine, content, kFields);
    ASSERT_NE(gadget, nullptr);
    // Parsing first makes the comparison one of values, so spacing and key order do not matter.
    const nlohmann::json written =
        nlohmann::json::parse(fieldsJson(gadget->type(), *gadget, FieldSelection::Authored));
    EXPECT_EQ(written, kFields) << written.dump(2);
    // The float nearest 0.1 widened to double would print as 0.10000000149011612. The writer must
    // give the shortest text that reads back to the same float.
    EXPECT_EQ(fieldJson(*gadget->type().field("speed"), *gadget), "0.1") << "the shortest text of the float";

    // Runtime state is kept apart from what a file sets.
    EXPECT_EQ(fieldsJson(gadget->type(), *gadget, FieldSelection::RuntimeOnly), "{\"seen\": [41]}");
    EXPECT_FALSE(written.contains("seen"));
}

TEST_F(FieldWriterTest, WrittenFieldsLoadBackToTheSameValues) {
    // Outlives the first engine, so the text is all that passes from one to the other.
    std::string first;
    {
        Engine engine(EngineConfig{.memoryPrefs = true});
        Content content(engine);
        CtGadget* gadget = load(engine, content, kFields);
        ASSERT_NE(gadget, nullptr);
        // Values changed while running are what is written.
        gadget->count = 12;
        gadget->mode = CtMode::Run;
        gadget->moments = static_cast<CtMoments>(-1); // bits beyond the members: written as a number
        // With the constant in use, the field is written as the bare 3 and not as a "variable"
        // object, although I_Score was loaded into it.
        gadget->amount.useConstant = true;
        gadget->amount.constantValue = 3;
        gadget->onFire.calls().clear();
        first = fieldsJson(gadget->type(), *gadget, FieldSelection::Authored);
    }
    const nlohmann::json parsed = nlohmann::json::parse(first);
    EXPECT_EQ(parsed["mode"], "Run");
    // -1 has all 32 bits set, which read as unsigned is 2^32 - 1 = 4294967295.
    EXPECT_EQ(parsed["moments"], 4294967295u);
    EXPECT_EQ(parsed["amount"], 3);
    Engine engine(EngineConfig{.memoryPrefs = true});
    Content content(engine);
    CtGadget* again = load(engine, content, parsed);
    ASSERT_NE(again, nullptr);
    // Compares the raw text this time, so a second round of writing must reproduce even the key
    // order and number format.
    EXPECT_EQ(fieldsJson(again->type(), *again, FieldSelection::Authored), first);

    // A number no member has is written as the number (which a file could not hold).
    again->mode = static_cast<CtMode>(7);
    EXPECT_EQ(fieldJson(*again->type().field("mode"), *again), "7");
}

// An object from the scene file is written by its id, a template by its file, and anything made at
// runtime by its path of names from the root.
TEST_F(FieldWriterTest, ObjectsAreNamedByIdTemplateOrPath) {
    Engine engine(EngineConfig{.memoryPrefs = true});
    Content content(engine);
    CtGadget* gadget = load(engine, content, kFields);
    ASSERT_NE(gadget, nullptr);
    EXPECT_EQ(objectJson(nullptr), "null");
    EXPECT_EQ(objectJson(&gadget->object()), "\"gadget\"");
    EXPECT_EQ(objectJson(gadget->prefab.get()), "{\"template\": \"templates/crate.json\"}");
    SceneObject& made = engine.createObject("Made \"here\"");
    SceneObject& child = engine.createObject("Child");
    child.transform().setParent(&made.transform());
    EXPECT_EQ(objectJson(&child), "{\"path\": \"Made \\\"here\\\"/Child\"}");
    // The plain path keeps its quotes as they are; the escaping above belongs to the JSON form.
    EXPECT_EQ(hierarchyPath(child), "Made \"here\"/Child");
    // A copy is no object of the file.
    EXPECT_EQ(objectJson(&engine.instantiate(gadget->object())), "{\"path\": \"Gadget(Clone)\"}");
}

TEST_F(FieldWriterTest, TextsAndNumbersAlwaysMakeValidJson) {
    EXPECT_EQ(jsonString("tab\there \x01"), "\"tab\\there \\u0001\"");
    // C3 A9 is a valid two-byte UTF-8 character and passes through unescaped.
    EXPECT_EQ(jsonString("caf\xC3\xA9"), "\"caf\xC3\xA9\"");
    // FF cannot occur in UTF-8, and C3 opens a two-byte character that the space does not
    // complete. Each becomes U+FFFD, the bytes EF BF BD, and the space is kept.
    EXPECT_EQ(jsonString("bad \xFF\xC3 end"), "\"bad \xEF\xBF\xBD\xEF\xBF\xBD end\"");
    // These bytes would encode U+D800, half of a surrogate pair. They are replaced one by one, so
    // three bytes give three U+FFFD.
    EXPECT_EQ(jsonString("\xED\xA0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"") << "a surrogate is no UTF-8";

    Engine engine(EngineConfig{.memoryPrefs = true});
    Content content(engine);
    CtGadget* gadget = load(engine, content, kFields);
    ASSERT_NE(gadget, nullptr);
    // JSON has no form for NaN or infinity, so they must come out as null. The finite 1 beside the
    // infinities keeps its value.
    gadget->speed = std::nanf("");
    gadget->offset = {INFINITY, -INFINITY, 1};
    // parse() throws on malformed text, so this line already checks that the output is valid JSON.
    const nlohmann::json written = nlohmann::json::parse(fieldsJson(gadget->type(), *gadget, FieldSelection::Authored));
    EXPECT_TRUE(written["speed"].is_null());
    EXPECT_EQ(written["offset"], nlohmann::json::parse("[null, null, 1]"));
}

} // namespace
} // namespace seaside
