// Content loader: a build's scenes, templates and assets are built as written; every fault of every
// file is reported with file, pointer and line, and a faulty build sets nothing up.
#include "content_types.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/world_hash.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace seaside {
namespace {

namespace fs = std::filesystem;
using namespace test;

// This is the path that writeBuild's manifest lists, written relative to the content root as
// issues name it, so it also serves as the file expected in most fault rows. The scene's name is
// taken from it without the folder and the .scene.json ending, which gives "main".
constexpr const char* kScene = "scenes/main.scene.json";

// One type is written short and the other with its namespace, so a build that loads these proves
// both spellings. Many tests lean on the exact content: I_Score starts at 3, E_Started is of
// another type than CtCounter, and there is no I_Lives, which tests add or miss on purpose.
constexpr const char* kAssets = R"({ "format": 1, "assets": [
  { "type": "CtCounter", "name": "I_Score", "Value": 3 },
  { "type": "ContentTest.CtSignal", "name": "E_Started" } ] })";

// Two templates that include each other, and one that is fine.
constexpr const char* kLoopA = R"({ "format": 1, "object": { "children": [ { "template": "templates/loop_b.json" } ] } })";
// This closes the cycle begun by loop_a. Both files lie in every build that writeBuild makes,
// valid ones included, so those builds also show that a template no scene uses is not reported.
// The cycle becomes a fault once a scene includes loop_a.
constexpr const char* kLoopB = R"({ "format": 1, "object": { "children": [ { "template": "templates/loop_a.json" } ] } })";
// The component and its response both name "lid", an id that exists only inside this template. Two
// instances in one scene therefore hold the same inner id twice, and loading succeeds only if ids
// are resolved per instance. From outside, a scene reaches the inner object by a path such as
// "crate1/lid".
constexpr const char* kCrate = R"({ "format": 1, "object": {
  "id": "crate",
  "components": [ { "type": "CtGadget", "label": "crate", "target": "lid",
                    "onFire": [ { "target": "lid", "call": "SetActive", "argument": false } ] } ],
  "children": [ { "id": "lid" } ] } })";

// The fixture writes small builds under root_, which the base class provides along with write(). A
// typical test calls writeBuild, makes an Engine from config_, makes a Content on that engine,
// loads, and then looks at either the issues or the loaded world. The Content is declared after
// its Engine, so it is destroyed first.
class ContentTest : public ContentRootTest {
protected:
    // The base version has to be called by hand because an override replaces it, and nothing can
    // be written before it has run. The preference flag is set here so that it is in place before
    // a test body makes its first Engine.
    void SetUp() override {
        ContentRootTest::SetUp();
        config_.memoryPrefs = true;
    }

    // A build of one scene with the standard assets and templates.
    void writeBuild(std::string_view scene) {
        // The asset entry is a folder, not a file, so asset files below it are picked up without
        // being listed. That includes deeper folders: a test adds assets/more/lives.asset.json and
        // finds its asset without changing this manifest.
        write("build.json", R"({ "format": 1, "scenes": ["scenes/main.scene.json"], "assets": ["assets/"] })");
        write("assets/main.asset.json", kAssets);
        write("templates/loop_a.json", kLoopA);
        write("templates/loop_b.json", kLoopB);
        write("templates/crate.json", kCrate);
        // Trailing blanks change nothing but the size: past 256 KB a scene's root objects are read
        // one at a time.
        write(kScene, large_ ? std::string(scene) + std::string(300 * 1024, ' ') : std::string(scene));
    }

    static std::string sceneOf(std::string_view objects) {
        return std::string(R"({ "format": 1, "objects": [ )") + std::string(objects) + " ] }";
    }

    // Puts all issues into one text for failure messages, so a failed load shows at once what was
    // reported. It gives an empty text when there are none.
    static std::string allIssues(const Content& content) {
        std::string out;
        for (const ContentIssue& issue : content.issues()) out += "  " + issue.text() + "\n";
        return out;
    }

    // File and pointer must match exactly, while the message needs only to contain the fragment,
    // so a row can quote just the telling part of a long message. Other issues may be present as
    // well; tests that care about the exact set check the size of the list instead. Callers use
    // the result only to tell found from not found.
    static const ContentIssue* findIssue(const Content& content, std::string_view file, std::string_view pointer,
                                         std::string_view fragment) {
        for (const ContentIssue& issue : content.issues())
            if (issue.file == file && issue.pointer == pointer && issue.message.find(fragment) != std::string::npos)
                return &issue;
        return nullptr;
    }

    // Looks at the active scene's root objects only, by name and not by id, and returns the first
    // match. An object without a name goes by its id, so "door" is found by id text while the
    // object with id "ui" is found as "Canvas". A test must call it again after a reload, because
    // the earlier objects are replaced.
    SceneObject* root(Engine& engine, std::string_view name) {
        for (SceneObject* object : engine.activeScene()->roots)
            if (object->name() == name) return object;
        return nullptr;
    }

    // Each test passes this to the engines it makes, so a setting changed here before construction
    // reaches all engines made afterwards in that test.
    EngineConfig config_;
    // Set this before writeBuild, which reads it when writing the scene. With it on, 300 * 1024 =
    // 307200 blanks are appended, which alone exceeds the 256 * 1024 = 262144 limit, so even the
    // shortest scene takes the large path.
    bool large_ = false;
};

// ---- A valid build -------------------------------------------------------------------------------

constexpr const char* kValidScene = R"({ "format": 1, "objects": [
  { "id": "ui", "name": "Canvas", "tag": "UI", "layer": 5,
    "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [
      { "type": "CtGadget", "flag": true, "count": 7, "speed": 2.5, "label": "hello",
        "size": [1, 2], "offset": [4, 5, 6], "tint": [0.5, 0.25, 1],
        "mode": "Jump", "moments": ["OnCreate", "OnFirstFrame"], "layers": [0, 8],
        "counter": "I_Score", "target": "door", "partner": "door",
        "amount": { "variable": "I_Score" }, "weights": [0.5, 1.5], "items": ["door", "ui"],
        "prefab": { "template": "templates/crate.json" },
        "onFire": [
          { "target": "door", "call": "CtGadget.OnTriggerAdd", "argument": 4 },
          { "target": "door", "call": "ContentTest.CtGadget.OnTriggerAim", "argument": "ui" },
          { "target": "door", "call": "CtGadget.OnTriggerScale", "argument": 0.5 },
          { "target": "door", "call": "CtGadget.OnTriggerRename", "argument": "renamed" },
          { "target": "door", "call": "CtGadget.OnTriggerSetFlag", "argument": true },
          { "target": "@E_Started", "call": "TriggerEvent" },
          { "target": "@E_Started", "call": "CtSignal.TriggerEvent" },
          { "target": "door", "call": "SetActive", "argument": false } ] } ],
    "children": [ { "id": "child", "active": false, "components": [ { "type": "CtMarker" } ] } ] },
  { "id": "door", "components": [ { "type": "CtGadget", "enabled": false, "amount": 12, "moments": 5, "layers": 3 } ] },
  { "template": "templates/crate.json", "id": "crate1", "position": [0, 0, 5] },
  { "template": "templates/crate.json", "name": "SecondCrate" } ] })";

// Follows one build from file to running world: assets exist right after loadBuild, objects only
// after loadSceneNow. The checks then go from plain properties to fields, references, templates,
// responses and a reload. Order matters, since invoking the responses changes the door, so its
// authored values must be checked before that.
TEST_F(ContentTest, ValidBuildLoadsObjectsFieldsAndWiring) {
    writeBuild(kValidScene);
    write("assets/more/lives.asset.json", R"({ "format": 1, "assets": [ { "type": "CtCounter", "name": "I_Lives", "Value": 5 } ] })");
    Engine engine(config_);
    Content content(engine);
    // The issues are streamed into the assertion, so when a valid build is refused the failure
    // names the place in the JSON that was objected to.
    ASSERT_TRUE(content.loadBuild(root_ / "build.json")) << allIssues(content);
    ASSERT_EQ(engine.sceneCount(), 1);
    EXPECT_EQ(engine.buildScene(0).name, "main");
    // The assets are looked up before any scene is loaded, which shows that they belong to the
    // build and not to a scene. The two values come from different files, one of them in a nested
    // folder.
    EXPECT_EQ(engine.assets().find<CtCounter>("I_Score")->Value, 3);
    EXPECT_EQ(engine.assets().find<CtCounter>("I_Lives")->Value, 5);
    auto* started = engine.assets().find<CtSignal>("E_Started");
    ASSERT_NE(started, nullptr);

    ASSERT_TRUE(engine.loadSceneNow(0));
    ASSERT_EQ(engine.activeScene()->roots.size(), 4u);
    SceneObject* ui = root(engine, "Canvas");
    SceneObject* door = root(engine, "door");
    ASSERT_TRUE(ui && door);
    EXPECT_EQ(ui->tag(), "UI");
    EXPECT_EQ(ui->layer(), 5);
    EXPECT_EQ(ui->transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(ui->transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_NEAR(ui->transform().localEulerAngles().y, 90, 1e-3);
    ASSERT_EQ(ui->transform().childCount(), 1);
    SceneObject& child = ui->transform().child(0)->object();
    // The child has an id and no name, so the id becomes its name. It is reached through its
    // parent's transform because root() would not find it.
    EXPECT_EQ(child.name(), "child");
    EXPECT_FALSE(child.activeSelf());
    EXPECT_NE(child.getComponent<CtMarker>(), nullptr);

    auto* gadget = ui->getComponent<CtGadget>();
    auto* doorGadget = door->getComponent<CtGadget>();
    ASSERT_TRUE(gadget && doorGadget);
    EXPECT_TRUE(gadget->flag);
    EXPECT_EQ(gadget->count, 7);
    EXPECT_EQ(gadget->speed, 2.5f);
    EXPECT_EQ(gadget->label, "hello");
    EXPECT_EQ(gadget->size, (Vector2{1, 2}));
    EXPECT_EQ(gadget->offset, (Vector3{4, 5, 6}));
    // The scene gives three numbers for the color, and the missing fourth becomes an alpha of 1.
    EXPECT_EQ(gadget->tint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(gadget->mode, CtMode::Jump);
    // A list of member names is combined into bits: OnCreate is bit 0 and OnFirstFrame is bit 2,
    // so the value is 1 + 4 = 5. The door authors the same field as the plain number 5 and must
    // end up with the same mask.
    EXPECT_EQ(static_cast<int32_t>(gadget->moments), 0b101);
    // Inside a list each number is a layer index, so [0, 8] sets bits 0 and 8, which is 1 + 256 =
    // 257.
    EXPECT_EQ(gadget->layers.bits, (1u << 0) | (1u << 8));
    EXPECT_EQ(gadget->counter, engine.assets().find("I_Score"));
    // "door" stands after "ui" in the scene, so this reference points forward to an object that
    // comes later in the file. The same id text gives the object for target and its CtGadget for
    // partner, depending on the field's type.
    EXPECT_EQ(gadget->target.get(), door);
    EXPECT_EQ(gadget->partner.get(), doorGadget);
    // The object form with "variable" ties the field to the asset, so the value read is I_Score's
    // 3. The door writes a bare 12 instead, which is held as a constant.
    EXPECT_FALSE(gadget->amount.useConstant);
    EXPECT_EQ(gadget->amount.Value(), 3);
    EXPECT_EQ(gadget->weights, (std::vector<float>{0.5f, 1.5f}));
    ASSERT_EQ(gadget->items.size(), 2u);
    // List order is kept as authored, and an object may name itself: the second entry is the very
    // object that holds the list.
    EXPECT_EQ(gadget->items[0].get(), door);
    EXPECT_EQ(gadget->items[1].get(), ui);

    EXPECT_FALSE(doorGadget->enabled());
    EXPECT_TRUE(doorGadget->amount.useConstant);
    EXPECT_EQ(doorGadget->amount.Value(), 12);
    EXPECT_EQ(static_cast<int32_t>(doorGadget->moments), 5);
    // A plain number is taken as the mask itself and not as a layer index. Here 3 means layers 0
    // and 1, whereas the list [3] would mean bit 3 alone.
    EXPECT_EQ(doorGadget->layers.bits, 3u);

    // The template field form: one template object, wired inside itself, outside every scene.
    SceneObject* prefab = gadget->prefab.get();
    ASSERT_NE(prefab, nullptr);
    EXPECT_TRUE(prefab->isTemplate());
    EXPECT_EQ(prefab->name(), "crate");
    ASSERT_EQ(prefab->transform().childCount(), 1);
    // Compares addresses, not names, because each lid in the scene has the same name. The template
    // object's reference must lead to its own child and not to the lid of some instance.
    EXPECT_EQ(prefab->getComponent<CtGadget>()->target.get(), &prefab->transform().child(0)->object());

    // Template instances: ids are local to each instance, so each points at its own lid.
    SceneObject* crate1 = engine.activeScene()->roots[2];
    SceneObject* crate2 = engine.activeScene()->roots[3];
    // The instance's own id "crate1" serves for references and does not rename the object, which
    // keeps "crate" from the template. A "name" on the instance does replace it, as crate2 shows.
    EXPECT_EQ(crate1->name(), "crate");
    EXPECT_EQ(crate1->transform().localPosition(), (Vector3{0, 0, 5}));
    EXPECT_EQ(crate2->name(), "SecondCrate");
    EXPECT_EQ(crate1->getComponent<CtGadget>()->target.get(), &crate1->transform().child(0)->object());
    EXPECT_EQ(crate2->getComponent<CtGadget>()->target.get(), &crate2->transform().child(0)->object());
    // Only the second crate is fired. Had both instances shared one resolved target, the first
    // crate's lid would change too, so the next two checks look at both.
    crate2->getComponent<CtGadget>()->onFire.invoke();
    EXPECT_FALSE(crate2->transform().child(0)->object().activeSelf());
    EXPECT_TRUE(crate1->transform().child(0)->object().activeSelf());

    // The response list calls the door's component, the event asset and the door itself.
    gadget->onFire.invoke();
    // The door's gadget was authored with "enabled" false, yet its entry points still receive
    // these calls. Each response uses a different argument kind, so one changed field per kind is
    // checked: integer, object, number, text and boolean.
    EXPECT_EQ(doorGadget->count, 4);
    EXPECT_EQ(doorGadget->target.get(), ui);
    EXPECT_EQ(doorGadget->speed, 0.5f);
    EXPECT_EQ(doorGadget->label, "renamed");
    EXPECT_TRUE(doorGadget->flag);
    // Two responses name this asset, one as bare "TriggerEvent" and one as
    // "CtSignal.TriggerEvent". A count of 2 shows that both spellings reach it; a count of 1 would
    // mean one was dropped.
    EXPECT_EQ(started->raised, 2);
    EXPECT_FALSE(door->activeSelf());

    // A reload builds fresh objects that point at each other, and reuses the template object.
    ASSERT_TRUE(engine.loadSceneNow(0));
    // The pointers held so far to scene objects belong to the first load and must not be used any
    // more, so the objects are looked up again. The prefab pointer is the exception: its object
    // lies outside the scene, and keeping the same address is what is checked.
    SceneObject* ui2 = root(engine, "Canvas");
    ASSERT_NE(ui2, nullptr);
    auto* gadget2 = ui2->getComponent<CtGadget>();
    EXPECT_EQ(gadget2->partner.get(), root(engine, "door")->getComponent<CtGadget>());
    EXPECT_EQ(gadget2->prefab.get(), prefab);
    // The first load ended with the door switched off by a response. It is active again because a
    // load starts from the authored state and not from what the previous world became.
    EXPECT_TRUE(root(engine, "door")->activeSelf());
}

// The Content lives only in the inner block and is gone when the scene loads, so whatever the load
// needs has to be kept alive by the engine's side. Anything a scene still borrowed from Content
// would break here.
TEST_F(ContentTest, ScenesOutliveTheContentObject) {
    writeBuild(sceneOf(R"({ "id": "a", "components": [ { "type": "CtGadget", "target": "b" } ] }, { "id": "b" })"));
    Engine engine(config_);
    {
        Content content(engine);
        // The folder is passed here instead of the manifest path used elsewhere, so this also
        // covers finding build.json inside a given folder.
        ASSERT_TRUE(content.loadBuild(root_)) << allIssues(content);
    }
    ASSERT_TRUE(engine.loadSceneNow(0));
    EXPECT_EQ(root(engine, "a")->getComponent<CtGadget>()->target.get(), root(engine, "b"));
}

// A field may refer to the template it stands in, because it points at one shared template object
// instead of inserting a copy. Including the same file among its own children would never end, and
// is reported as a fault in the rows below.
TEST_F(ContentTest, TemplateMayPointAtItsOwnTemplateObject) {
    write("templates/spawner.json", R"({ "format": 1, "object": {
        "components": [ { "type": "CtGadget", "prefab": { "template": "templates/spawner.json" } } ] } })");
    writeBuild(sceneOf(R"({ "template": "templates/spawner.json" })"));
    Engine engine(config_);
    Content content(engine);
    ASSERT_TRUE(content.loadBuild(root_ / "build.json")) << allIssues(content);
    ASSERT_TRUE(engine.loadSceneNow(0));
    SceneObject* spawner = engine.activeScene()->roots[0];
    // The template gives its object neither name nor id, so the name falls back to the file's name
    // without its ending: templates/spawner.json gives "spawner".
    EXPECT_EQ(spawner->name(), "spawner");
    SceneObject* prefab = spawner->getComponent<CtGadget>()->prefab.get();
    ASSERT_NE(prefab, nullptr);
    EXPECT_TRUE(prefab->isTemplate());
    // The scene's instance points at the template object, and the template object points at
    // itself. If each reference built a new object, this chain would not close.
    EXPECT_EQ(prefab->getComponent<CtGadget>()->prefab.get(), prefab);
}

// ---- Faults, one row each ------------------------------------------------------------------------

struct FaultCase {
    const char* what;
    std::string scene;
    // A JSON pointer to the faulty value, counting list entries from 0. It is empty when the fault
    // concerns the whole document, as with malformed JSON or a missing top-level key, since there
    // is no member to point at.
    std::string pointer;
    // Part of the expected message, matched as a substring. Rows quote enough to pin down the
    // wording and the suggested spelling without repeating long lists.
    std::string fragment;
    // Last in the struct and defaulted, so rows leave it out unless the fault is reported in
    // another file than the scene. The self-including template does this: the cycle is found in
    // loop_b.json, at the child that leads back to loop_a.json.
    std::string file = kScene;
};

// Builds one object with id "g" whose sole component sits at index 0, so call rows can use "g" as
// their own target. The fields follow a comma, so they must not be empty; an empty text would
// leave a trailing comma and turn the fault into malformed JSON.
std::string gadget(std::string_view fields) {
    return R"({ "id": "g", "components": [ { "type": "CtGadget", )" + std::string(fields) + " } ] }";
}

// Each row is a scene with a fault, the place where it must be reported and part of its message.
// The list is plain data: the test below writes each scene to disk, so adding a row is enough to
// cover a new fault in both the small and the large reading path.
std::vector<FaultCase> faultCases() {
    // Does the same as the fixture's sceneOf, which is a protected member and so out of reach for
    // this free function.
    auto scene = [](std::string_view objects) { return std::string(R"({ "format": 1, "objects": [ )") + std::string(objects) + " ] }"; };
    // A second object that exists but has no CtGadget. Rows append it after a comma, which
    // separates "the id is unknown" from "the object is there but lacks the component".
    const std::string marker = R"({ "id": "m", "components": [ { "type": "CtMarker" } ] })";
    // Where gadget() puts its fields: first object, first component. Rows add the field name and,
    // for lists, the entry, as in "/objects/0/components/0/layers/1" for the 40 in [3, 40].
    const std::string field = "/objects/0/components/0/";
    // Close values can fail at different stages. 1e300 fits a double but not a 32-bit float, so it
    // parses and is refused at its field; 1e999 overflows the parser itself and has no pointer.
    // 5000000000 is above 2147483647, while 500 is a fine integer outside the field's 0..100. A
    // misspelling gets a suggestion when an authored name is near, so "speeed" leads to "speed",
    // but "seenn" is near only to a runtime field and gets the list of authored fields instead.
    return {
        {"unknown component type", scene(R"({ "components": [ { "type": "CtGadjet" } ] })"), "/objects/0/components/0/type",
         "unknown component type \"CtGadjet\"; did you mean \"CtGadget\"?"},
        {"asset type as component", scene(R"({ "components": [ { "type": "CtCounter" } ] })"),
         "/objects/0/components/0/type", "CtCounter is a data asset type, not a component type"},
        {"component without type", scene(R"({ "components": [ { "flag": true } ] })"), "/objects/0/components/0",
         "missing \"type\""},
        {"unknown field, near miss", scene(gadget(R"("speeed": 1)")), field + "speeed",
         "unknown field \"speeed\" of CtGadget; did you mean \"speed\"?"},
        {"unknown field, no near miss", scene(gadget(R"("zzzzzzzz": 1)")), field + "zzzzzzzz",
         "(its fields: flag, count, speed, label"},
        {"runtime field", scene(gadget(R"("seen": [3, 99, -7])")), field + "seen",
         "field \"seen\" of CtGadget is runtime state, not authored"},
        {"unknown field near a runtime one", scene(gadget(R"("seenn": 1)")), field + "seenn",
         "unknown field \"seenn\" of CtGadget (its fields: flag, count, speed, label, size, offset, tint, mode, moments, "
         "layers, counter, target, partner, onFire, amount, scale, weights, items, prefab)"},
        {"float given a text", scene(gadget(R"("speed": "fast")")), field + "speed", "expected a number, found \"fast\""},
        {"float beyond 32 bits", scene(gadget(R"("speed": 1e300)")), field + "speed", "within the 32-bit float range"},
        {"number beyond any float", scene(gadget(R"("speed": 1e999)")), "", "malformed JSON: number overflow"},
        {"int beyond 32 bits", scene(gadget(R"("count": 5000000000)")), field + "count", "expected a 32-bit integer"},
        {"int outside its range", scene(gadget(R"("count": 500)")), field + "count", "expected a value in 0..100, found 500"},
        {"int given a fraction", scene(gadget(R"("count": 1.5)")), field + "count", "expected an integer, found 1.5"},
        {"bool given a number", scene(gadget(R"("flag": 1)")), field + "flag", "expected true or false, found 1"},
        {"string given a number", scene(gadget(R"("label": 1)")), field + "label", "expected a text, found 1"},
        {"vector2 of three", scene(gadget(R"("size": [1, 2, 3])")), field + "size", "expected [x, y] (two numbers), found a list of three numbers"},
        {"vector3 of two", scene(gadget(R"("offset": [1, 2])")), field + "offset", "expected [x, y, z] (three numbers), found a list of two numbers"},
        {"color of one", scene(gadget(R"("tint": [1])")), field + "tint", "expected [r, g, b] or [r, g, b, a] (three or four numbers), found a list of one number"},
        {"enum member misspelt", scene(gadget(R"("mode": "Jmp")")), field + "mode",
         "expected one of Idle, Run, Jump, found \"Jmp\"; did you mean \"Jump\"?"},
        {"enum number out of range", scene(gadget(R"("mode": 7)")), field + "mode", "or its number 0..2, found 7"},
        {"mask member unknown", scene(gadget(R"("moments": ["OnCreate", "Never"])")), field + "moments/1",
         "expected one of OnCreate, OnActivate, OnFirstFrame, found \"Never\""},
        {"layer mask layer out of range", scene(gadget(R"("layers": [3, 40])")), field + "layers/1",
         "expected a layer 0..31, found 40"},
        {"asset misspelt", scene(gadget(R"("counter": "I_Scor")")), field + "counter",
         "no asset named \"I_Scor\"; did you mean \"I_Score\"?"},
        {"asset of another type", scene(gadget(R"("counter": "E_Started")")), field + "counter",
         "asset \"E_Started\" is a CtSignal, expected a CtCounter"},
        {"dangling object id", scene(gadget(R"("target": "nobody")")), field + "target",
         "no object with id \"nobody\" in this scene"},
        {"duplicate id", scene(R"({ "id": "a" }, { "id": "a" })"), "/objects/1/id", "duplicate id \"a\" (also at /objects/0)"},
        {"id marked as asset", scene(R"({ "id": "@a" })"), "/objects/0/id", "cannot begin with '@'"},
        {"component id without that component", scene(gadget(R"("partner": "m")") + ", " + marker), field + "partner",
         "object \"m\" has no CtGadget component"},
        {"reference to a variable of another type", scene(gadget(R"("amount": { "variable": "E_Started" })")),
         field + "amount/variable", "is a CtSignal, expected a CtCounter"},
        {"reference constant of the wrong kind", scene(gadget(R"("amount": "x")")), field + "amount",
         "expected an integer, found \"x\""},
        {"reference with an unknown key", scene(gadget(R"("amount": { "varible": "I_Score" })")), field + "amount/varible",
         "unknown key \"varible\" in a reference; did you mean \"variable\"?"},
        {"list element of the wrong kind", scene(gadget(R"("weights": [1, "x"])")), field + "weights/1",
         "expected a number, found \"x\""},
        {"call to an unknown object", scene(gadget(R"("onFire": [ { "target": "ghost", "call": "SetActive", "argument": true } ])")),
         field + "onFire/0/target", "no object with id \"ghost\" in this scene"},
        {"call to an unknown entry point", scene(gadget(R"("onFire": [ { "target": "g", "call": "CtGadget.OnTriggerFly" } ])")),
         field + "onFire/0/call", "CtGadget has no entry point \"OnTriggerFly\"; did you mean \"OnTriggerFire\"?"},
        {"call to an unknown type", scene(gadget(R"("onFire": [ { "target": "g", "call": "Nothing.OnTriggerFire" } ])")),
         field + "onFire/0/call", "unknown component type \"Nothing\""},
        {"call to a component the object lacks",
         scene(gadget(R"("onFire": [ { "target": "m", "call": "CtGadget.OnTriggerFire" } ])") + ", " + marker),
         field + "onFire/0/target", "object \"m\" has no CtGadget component"},
        {"call without its type", scene(gadget(R"("onFire": [ { "target": "g", "call": "OnTriggerFire" } ])")),
         field + "onFire/0/call", "name the component as Type.EntryPoint, or call SetActive; did you mean \"CtGadget.OnTriggerFire\"?"},
        {"argument of the wrong kind",
         scene(gadget(R"("onFire": [ { "target": "g", "call": "CtGadget.OnTriggerAdd", "argument": "four" } ])")),
         field + "onFire/0/argument", "OnTriggerAdd takes an integer, found \"four\""},
        {"missing argument", scene(gadget(R"("onFire": [ { "target": "g", "call": "SetActive" } ])")), field + "onFire/0",
         "SetActive takes a boolean (\"argument\")"},
        {"argument to an entry point that takes none",
         scene(gadget(R"("onFire": [ { "target": "@E_Started", "call": "TriggerEvent", "argument": 1 } ])")),
         field + "onFire/0/argument", "TriggerEvent takes no argument"},
        {"object argument with a dangling id",
         scene(gadget(R"("onFire": [ { "target": "g", "call": "CtGadget.OnTriggerAim", "argument": "ghost" } ])")),
         field + "onFire/0/argument", "no object with id \"ghost\""},
        {"call to an unknown asset", scene(gadget(R"("onFire": [ { "target": "@E_Nope", "call": "TriggerEvent" } ])")),
         field + "onFire/0/target", "no asset named \"E_Nope\""},
        {"call to an asset named without @", scene(gadget(R"("onFire": [ { "target": "E_Started", "call": "TriggerEvent" } ])")),
         field + "onFire/0/target",
         "no object with id \"E_Started\" in this scene; an asset target is written with '@': \"@E_Started\""},
        {"asset field named with @", scene(gadget(R"("counter": "@I_Score")")), field + "counter",
         "no asset named \"@I_Score\"; an asset field takes the name alone: \"I_Score\""},
        {"call to an asset's unknown entry point", scene(gadget(R"("onFire": [ { "target": "@E_Started", "call": "Raise" } ])")),
         field + "onFire/0/call", "CtSignal has no entry point \"Raise\" (its entry points: TriggerEvent)"},
        {"call naming another type for an asset",
         scene(gadget(R"("onFire": [ { "target": "@E_Started", "call": "CtCounter.TriggerEvent" } ])")),
         field + "onFire/0/call", "asset \"E_Started\" is a CtSignal, not a CtCounter"},
        {"call with an unknown key", scene(gadget(R"("onFire": [ { "target": "g", "cal": "SetActive" } ])")),
         field + "onFire/0/cal", "unknown key \"cal\" in a call"},
        {"unknown object key", scene(R"({ "nmae": "x" })"), "/objects/0/nmae",
         "unknown key \"nmae\" in an object; did you mean \"name\"?"},
        {"layer out of range", scene(R"({ "layer": 32 })"), "/objects/0/layer", "expected a layer 0..31, found 32"},
        {"position of two", scene(R"({ "position": [1, 2] })"), "/objects/0/position", "expected [x, y, z] (three numbers), found a list of two numbers"},
        {"position holding a text", scene(R"({ "position": [1, "2", 3] })"), "/objects/0/position", "found a list holding \"2\""},
        {"children not a list", scene(R"({ "children": {} })"), "/objects/0/children", "expected a list of objects"},
        {"template file missing", scene(R"({ "template": "templates/none.json" })"), "/objects/0/template",
         "no such file: templates/none.json"},
        {"template path in the wrong case", scene(R"({ "template": "Templates/Crate.json" })"), "/objects/0/template",
         "no such file: Templates/Crate.json; did you mean templates/crate.json?"},
        {"template outside the root", scene(R"({ "template": "../outside.json" })"), "/objects/0/template",
         "\"../outside.json\" leaves the content root"},
        {"template escaping through a folder", scene(R"({ "template": "templates/../../outside.json" })"),
         "/objects/0/template", "leaves the content root"},
        {"template by absolute path", scene(R"({ "template": "/etc/hostname" })"), "/objects/0/template",
         "is an absolute path"},
        {"template path with backslashes", scene(R"({ "template": "templates\\crate.json" })"), "/objects/0/template",
         "write paths with forward slashes"},
        {"template instance with components", scene(R"({ "template": "templates/crate.json", "components": [] })"),
         "/objects/0/components", "unknown key \"components\" in a template instance"},
        {"template including itself", scene(R"({ "template": "templates/loop_a.json" })"), "/object/children/0/template",
         "template includes itself: templates/loop_a.json -> templates/loop_b.json -> templates/loop_a.json",
         "templates/loop_b.json"},
        {"template object from a missing file", scene(gadget(R"("prefab": { "template": "templates/gone.json" })")),
         field + "prefab/template", "no such file: templates/gone.json"},
        {"missing format", R"({ "objects": [] })", "", "missing \"format\" (this runtime reads format 1)"},
        {"format too new", R"({ "format": 3, "objects": [] })", "/format", "format 3 is newer than this runtime reads (1)"},
        {"format not a number", R"({ "format": "1", "objects": [] })", "/format", "expected a format number (this runtime reads up to 1), found \"1\""},
        {"missing objects", R"({ "format": 1 })", "", "missing \"objects\""},
        {"not an object", "[]", "", "expected an object, found a list"},
        {"duplicate key", R"({ "format": 1, "objects": [ { "id": "a", "id": "b" } ] })", "/objects/0/id",
         "duplicate key \"id\""},
        {"malformed JSON", "{ \"format\": 1,\n  \"objects\": [ { \"id\": \"a\", } ] }", "", "malformed JSON: "},
    };
}

TEST_F(ContentTest, EachFaultIsReportedWithItsPlace) {
    // Every row runs twice, since small and large scenes are read by different paths and must
    // report the same fault at the same place.
    for (const bool large : {false, true}) {
        large_ = large;
        for (const FaultCase& c : faultCases()) {
            SCOPED_TRACE(std::string(c.what) + (large ? " (large scene)" : ""));
            // The folder is emptied for each row so that no file from the previous one can hide or
            // cause a fault. Engine and Content are new for each row too, so neither issues nor
            // assets carry over.
            fs::remove_all(root_);
            fs::create_directories(root_);
            writeBuild(c.scene);
            Engine engine(config_);
            Content content(engine);
            EXPECT_FALSE(content.loadBuild(root_ / "build.json"));
            // Looks for the wanted issue among all those reported and does not require it to be
            // the only one, because one mistake may lead to further reports.
            EXPECT_NE(findIssue(content, c.file, c.pointer, c.fragment), nullptr)
                << "wanted " << c.file << " at " << c.pointer << ": " << c.fragment << "\ngot:\n"
                << allIssues(content);
            // The standard asset file is correct in all these builds, so the empty asset list
            // shows that good parts of a faulty build are held back too.
            EXPECT_EQ(engine.sceneCount(), 0);
            EXPECT_TRUE(engine.assets().all().empty());
        }
    }
}

// Unlike a scene fault, a fault here may need several files, so each row brings its own and names
// the file it expects the report in. That file has no default, because it is sometimes the
// manifest and sometimes an asset or template file.
struct BuildFaultCase {
    const char* what;
    // Pairs of path and text. They are written after a valid empty scene, so a row can leave the
    // scene alone or replace it by using the same path, as the row with a faulty template does.
    std::vector<std::pair<std::string, std::string>> files;
    std::string file;
    std::string pointer;
    std::string fragment;
};

TEST_F(ContentTest, ManifestAndAssetFaultsAreReported) {
    const std::string scene = R"({ "format": 1, "objects": [] })";
    // Both arguments are JSON lists given as text and pasted in unchanged, so a row can pass an
    // empty list or a list with repeated entries.
    auto manifest = [](std::string_view scenes, std::string_view assets) {
        return R"({ "format": 1, "scenes": )" + std::string(scenes) + R"(, "assets": )" + std::string(assets) + " }";
    };
    const std::string oneScene = R"(["scenes/main.scene.json"])";
    // A wrong value is reported at its own key, but a missing key has no place of its own, so the
    // pointer names the object that lacks it: "/assets/0" for a missing name, and an empty pointer
    // for a missing format. Names are case-sensitive, so "value" is unknown although "Value"
    // exists. For a name used twice, the later file b.asset.json carries the report and its
    // message names the first place.
    const std::vector<BuildFaultCase> cases = {
        {"scene file missing", {{"build.json", manifest(R"(["scenes/gone.scene.json"])", "[]")}}, "build.json",
         "/scenes/0", "no such file: scenes/gone.scene.json"},
        {"scene file misnamed", {{"build.json", manifest(R"(["scenes/main.json"])", "[]")}, {"scenes/main.json", scene}},
         "build.json", "/scenes/0", "a scene file's name ends in .scene.json"},
        {"scene listed twice", {{"build.json", manifest(R"(["scenes/main.scene.json", "scenes/main.scene.json"])", "[]")}},
         "build.json", "/scenes/1", "is already in the build at /scenes/0"},
        {"no scenes", {{"build.json", manifest("[]", "[]")}}, "build.json", "/scenes", "at least one scene"},
        {"asset folder missing", {{"build.json", manifest(oneScene, R"(["nowhere/"])")}}, "build.json", "/assets/0",
         "no such file or folder: nowhere"},
        {"manifest format too new", {{"build.json", R"({ "format": 2, "scenes": [] })"}}, "build.json", "/format",
         "format 2 is newer than this runtime reads (1)"},
        {"manifest unknown key", {{"build.json", R"({ "format": 1, "scenes": ["scenes/main.scene.json"], "scene": [] })"}},
         "build.json", "/scene", "unknown key \"scene\" in the build manifest"},
        {"asset name used twice",
         {{"build.json", manifest(oneScene, R"(["assets/"])")},
          {"assets/a.asset.json", R"({ "format": 1, "assets": [ { "type": "CtCounter", "name": "I_X" } ] })"},
          {"assets/b.asset.json", R"({ "format": 1, "assets": [ { "type": "CtSignal", "name": "I_X" } ] })"}},
         "assets/b.asset.json", "/assets/0/name", "an asset named \"I_X\" already exists (assets/a.asset.json at /assets/0)"},
        {"asset of an unknown type",
         {{"build.json", manifest(oneScene, R"(["assets/a.asset.json"])")},
          {"assets/a.asset.json", R"({ "format": 1, "assets": [ { "type": "CtCountr", "name": "I_X" } ] })"}},
         "assets/a.asset.json", "/assets/0/type", "unknown data asset type \"CtCountr\"; did you mean \"CtCounter\"?"},
        {"asset of a component type",
         {{"build.json", manifest(oneScene, R"(["assets/a.asset.json"])")},
          {"assets/a.asset.json", R"({ "format": 1, "assets": [ { "type": "CtGadget", "name": "I_X" } ] })"}},
         "assets/a.asset.json", "/assets/0/type", "CtGadget is a component type, not a data asset type"},
        {"asset with an unknown field",
         {{"build.json", manifest(oneScene, R"(["assets/a.asset.json"])")},
          {"assets/a.asset.json", R"({ "format": 1, "assets": [ { "type": "CtCounter", "name": "I_X", "value": 1 } ] })"}},
         "assets/a.asset.json", "/assets/0/value", "unknown field \"value\" of CtCounter; did you mean \"Value\"?"},
        {"asset with a runtime field",
         {{"build.json", manifest(oneScene, R"(["assets/a.asset.json"])")},
          {"assets/a.asset.json", R"({ "format": 1, "assets": [ { "type": "CtCounter", "name": "I_X", "changes": 2 } ] })"}},
         "assets/a.asset.json", "/assets/0/changes", "field \"changes\" of CtCounter is runtime state, not authored"},
        {"template with a runtime field",
         {{"build.json", manifest(oneScene, "[]")},
          {"scenes/main.scene.json", R"({ "format": 1, "objects": [ { "template": "templates/t.json" } ] })"},
          {"templates/t.json", R"({ "format": 1, "object": { "components": [ { "type": "CtGadget", "seen": [] } ] } })"}},
         "templates/t.json", "/object/components/0/seen", "field \"seen\" of CtGadget is runtime state, not authored"},
        {"asset value of the wrong kind",
         {{"build.json", manifest(oneScene, R"(["assets/a.asset.json"])")},
          {"assets/a.asset.json", R"({ "format": 1, "assets": [ { "type": "CtCounter", "name": "I_X", "Value": true } ] })"}},
         "assets/a.asset.json", "/assets/0/Value", "expected an integer, found true"},
        {"asset without a name",
         {{"build.json", manifest(oneScene, R"(["assets/a.asset.json"])")},
          {"assets/a.asset.json", R"({ "format": 1, "assets": [ { "type": "CtCounter" } ] })"}},
         "assets/a.asset.json", "/assets/0", "missing \"name\""},
        {"asset file without format",
         {{"build.json", manifest(oneScene, R"(["assets/a.asset.json"])")}, {"assets/a.asset.json", R"({ "assets": [] })"}},
         "assets/a.asset.json", "", "missing \"format\""},
    };
    for (const BuildFaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_);
        fs::create_directories(root_);
        // The valid scene goes in first, so rows about the manifest or the assets do not fail
        // merely for lack of a scene, and a row's own files can still overwrite it in the next
        // step.
        write(kScene, scene);
        for (const auto& [path, text] : c.files) write(path, text);
        Engine engine(config_);
        Content content(engine);
        EXPECT_FALSE(content.loadBuild(root_ / "build.json"));
        EXPECT_NE(findIssue(content, c.file, c.pointer, c.fragment), nullptr)
            << "wanted " << c.file << " at " << c.pointer << ": " << c.fragment << "\ngot:\n"
            << allIssues(content);
        EXPECT_TRUE(engine.assets().all().empty());
    }
}

// Nothing is written, so there is no manifest to read. Exactly one issue is wanted: loading must
// stop there and not go on to complain about scenes and assets.
TEST_F(ContentTest, MissingManifestIsReported) {
    Engine engine(config_);
    Content content(engine);
    EXPECT_FALSE(content.loadBuild(root_ / "build.json"));
    ASSERT_EQ(content.issues().size(), 1u);
    EXPECT_NE(content.issues()[0].message.find("no build manifest"), std::string::npos);
}

TEST_F(ContentTest, FaultsAreReportedTogetherWithLines) {
    writeBuild(R"({ "format": 1, "objects": [
  { "id": "a",
    "components": [ { "type": "CtGadget",
                      "speed": "fast",
                      "target": "nobody" } ] },
  { "id": "a",
    "nmae": "x" } ] })");
    Engine engine(config_);
    Content content(engine);
    ASSERT_FALSE(content.loadBuild(root_ / "build.json"));
    const std::vector<ContentIssue>& issues = content.issues();
    ASSERT_EQ(issues.size(), 4u) << allIssues(content);
    // Object properties are read first, then component fields once every id is known.
    EXPECT_EQ(issues[0].text(), "scenes/main.scene.json:6: at /objects/1/id: duplicate id \"a\" (also at /objects/0)");
    EXPECT_EQ(issues[1].line, 7);
    EXPECT_EQ(issues[1].pointer, "/objects/1/nmae");
    EXPECT_EQ(issues[2].text(),
              "scenes/main.scene.json:4: at /objects/0/components/0/speed: expected a number, found \"fast\"");
    EXPECT_EQ(issues[3].line, 5);
    EXPECT_EQ(issues[3].pointer, "/objects/0/components/0/target");
}

TEST_F(ContentTest, MalformedJsonNamesItsLineAndColumn) {
    // The column is counted from 1. In "    { "id": "a", }" four blanks come first, the opening
    // brace is at 5, the key takes 7 to 10, the value 13 to 15, the comma is at 16 and the closing
    // brace at 18.
    writeBuild("{ \"format\": 1,\n  \"objects\": [\n    { \"id\": \"a\", }\n  ] }");
    Engine engine(config_);
    Content content(engine);
    ASSERT_FALSE(content.loadBuild(root_ / "build.json"));
    // Reading stops at the first syntax error, so one issue is all there can be; nothing after it
    // can be placed reliably.
    ASSERT_EQ(content.issues().size(), 1u);
    EXPECT_EQ(content.issues()[0].file, kScene);
    EXPECT_EQ(content.issues()[0].line, 3);
    EXPECT_EQ(content.issues()[0].column, 18) << "the closing brace where a key belongs";
    // A search from the end that may match only at position 0 is a starts-with test. The column is
    // part of the text here, "3:18:", whereas faults inside well-formed JSON are written with the
    // line and a pointer.
    EXPECT_EQ(content.issues()[0].text().rfind("scenes/main.scene.json:3:18: malformed JSON: ", 0), 0u)
        << content.issues()[0].text();
}

// Anything strict JSON forbids is refused with the parser's own wording and line, never read.
TEST_F(ContentTest, OnlyStrictJsonIsRead) {
    struct Case {
        const char* what;
        std::string text;
        int line;
        std::string fragment;
    };
    const std::string start = "{ \"format\": 1,\n  \"objects\": [ { \"name\": ";
    // The fragments are the parser's own wording, so changing the parser may require new texts
    // here. Overlong C0 AF is a two-byte form of "/", and ED A0 80 encodes the surrogate U+D800;
    // both are forbidden in UTF-8. The broken mark lacks its third byte, BF. When adding bytes,
    // note that a C++ hex escape swallows all hex digits that follow, so the next character must
    // not be one.
    const std::vector<Case> cases = {
        {"trailing comma", "{ \"format\": 1,\n  \"objects\": [],\n}", 3, "unexpected '}'; expected string literal"},
        {"unknown escape", start + "\"a\\qb\" } ] }", 2, "forbidden character after backslash"},
        {"lone low surrogate", start + "\"\\udc00\" } ] }", 2, "surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF"},
        {"high surrogate alone", start + "\"\\ud83dx\" } ] }", 2, "must be followed by U+DC00..U+DFFF"},
        {"byte that is no UTF-8", start + "\"\xFF\" } ] }", 2, "ill-formed UTF-8 byte"},
        {"overlong UTF-8", start + "\"\xC0\xAF\" } ] }", 2, "ill-formed UTF-8 byte"},
        {"UTF-8 of a surrogate", start + "\"\xED\xA0\x80\" } ] }", 2, "ill-formed UTF-8 byte"},
        {"raw control character", start + "\"a\tb\" } ] }", 2, "control character U+0009 (HT) must be escaped"},
        {"leading zero", start + "01 } ] }", 2, "unexpected number literal"},
        {"fraction without digits", start + "1. } ] }", 2, "expected digit after '.'"},
        {"misspelt literal", start + "nul } ] }", 2, "invalid literal"},
        {"missing colon", "{ \"format\" 1 }", 1, "expected ':'"},
        {"text after the end", "{ \"format\": 1, \"objects\": [] }\n\n x", 3, "expected end of input"},
        {"unclosed list", "{ \"format\": 1,\n  \"objects\": [\n", 3, "unexpected end of input"},
        {"empty file", "", 1, "unexpected end of input"},
        {"broken byte order mark", "\xEF\xBB{ \"format\": 1, \"objects\": [] }", 1, "invalid BOM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_);
        fs::create_directories(root_);
        writeBuild(c.text);
        Engine engine(config_);
        Content content(engine);
        EXPECT_FALSE(content.loadBuild(root_ / "build.json"));
        ASSERT_EQ(content.issues().size(), 1u) << allIssues(content);
        const ContentIssue& issue = content.issues()[0];
        EXPECT_EQ(issue.file, kScene);
        // No pointer can be given because the document was never read as a whole; line and
        // fragment alone locate the fault.
        EXPECT_EQ(issue.pointer, "");
        EXPECT_EQ(issue.line, c.line);
        EXPECT_TRUE(issue.message.starts_with("malformed JSON: ")) << issue.message;
        EXPECT_NE(issue.message.find(c.fragment), std::string::npos) << issue.message;
    }
}

// What strict JSON allows but scenes rarely hold: a byte order mark, CRLF line ends, escapes in keys
// and texts, and numbers in every form.
TEST_F(ContentTest, UnusualJsonIsReadAsWritten) {
    writeBuild("\xEF\xBB\xBF{ \"format\": 1,\r\n \"objects\": [ { \"id\": \"g\",\r\n"
               "  \"position\": [-0, 1e-400, 2.5E1],\r\n"
               "  \"components\": [ { \"type\": \"CtGadget\", \"sp\\u0065ed\": 1E2, \"count\": -0,\r\n"
               "    \"label\": \"tab\\there \\\"q\\\" \\\\ \\/ \\u00e9 \xC3\xA9 \\ud83d\\ude00\",\r\n"
               "    \"weights\": [0.1, -1.5e-3, 12345678901234567890] } ] } ] }");
    Engine engine(config_);
    Content content(engine);
    ASSERT_TRUE(content.loadBuild(root_ / "build.json")) << allIssues(content);
    ASSERT_TRUE(engine.loadSceneNow(0));
    SceneObject* object = root(engine, "g");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->transform().localPosition(), (Vector3{0, 0, 25}));
    auto* gadget = object->getComponent<CtGadget>();
    ASSERT_NE(gadget, nullptr);
    EXPECT_EQ(gadget->speed, 100.0f);
    // "-0" has no fraction or exponent, so it is accepted for an integer field and stored as 0.
    EXPECT_EQ(gadget->count, 0);
    // The escaped and the raw letter must give the same two bytes, C3 A9. The pair d83d, de00 is
    // joined into one character: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which is F0 9F 98 80 in
    // UTF-8.
    EXPECT_EQ(gadget->label, "tab\there \"q\" \\ / \xC3\xA9 \xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(gadget->weights, (std::vector<float>{0.1f, -1.5e-3f, 12345678901234567890.0f}));
}

// Lines are counted in the file as written (CRLF once), for members, list entries and keys that
// need escaping in a pointer; a duplicate key is reported where it repeats.
TEST_F(ContentTest, FaultsNameTheLineOfTheirValue) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large scene" : "small scene");
        large_ = large;
        writeBuild("{ \"format\": 1,\r\n"
                   "  \"objects\": [\r\n"
                   "    3,\r\n"
                   "    { \"id\": \"a\", \"id\": \"b\",\r\n"
                   "      \"components\": [ { \"type\": \"CtGadget\",\r\n"
                   "                        \"a/b~c\": 1 } ] },\r\n"
                   "    { \"template\": \"templates/broken.json\" } ] }");
        write("templates/broken.json", "{ \"format\": 1,\n  \"object\": {\n    \"components\": [\n      { \"type\": \"CtGadjet\" } ] } }");
        Engine engine(config_);
        Content content(engine);
        ASSERT_FALSE(content.loadBuild(root_ / "build.json"));
        std::vector<std::string> texts;
        for (const ContentIssue& issue : content.issues()) texts.push_back(issue.text());
        // The whole list is compared, so order counts and must be the same for both sizes. The
        // duplicate key comes first although it is on a later line than the bare 3. Component
        // fields come last, after the template's fault. In the pointer "~" is written ~0 and "/"
        // is written ~1, so a/b~c becomes a~1b~0c, while the message shows the key unescaped.
        EXPECT_EQ(texts, (std::vector<std::string>{
                             "scenes/main.scene.json:4: at /objects/1/id: duplicate key \"id\"",
                             "scenes/main.scene.json:3: at /objects/0: expected an object, found 3",
                             "templates/broken.json:4: at /object/components/0/type: unknown component type \"CtGadjet\"; did you mean \"CtGadget\"?",
                             "scenes/main.scene.json:6: at /objects/1/components/0/a~1b~0c: unknown field \"a/b~c\" of CtGadget"
                             " (its fields: flag, count, speed, label, size, offset, tint, mode, moments, layers, counter, target,"
                             " partner, onFire, amount, scale, weights, items, prefab)",
                         }));
    }
}

// A scene's root objects are read one at a time, so each is gone when the next is read: what they
// point at across each other, escaped ids included, and the places of faults must not suffer.
TEST_F(ContentTest, RootObjectsReadOneAtATimeStillMeetAndKeepTheirPlaces) {
    large_ = true;
    writeBuild(sceneOf(R"({ "id": "fir\u0073t", "components": [ { "type": "CtGadget", "target": "la\u0073t" } ] },
      { "id": "middle", "children": [ { "id": "first" } ] },
      { "id": "last", "components": [ { "type": "CtGadget", "target": "first",
        "onFire": [ { "target": "middle", "call": "SetActive", "argument": false } ] } ] })"));
    {
        Engine engine(config_);
        Content content(engine);
        ASSERT_FALSE(content.loadBuild(root_ / "build.json"));
        // A single issue is wanted: the references to "first" and "last" across root objects must
        // still resolve, and the repeated id must not bring further complaints about those who use
        // it.
        ASSERT_EQ(content.issues().size(), 1u) << allIssues(content);
        EXPECT_EQ(content.issues()[0].text(),
                  "scenes/main.scene.json:2: at /objects/1/children/0/id: duplicate id \"first\" (also at /objects/0)");
    }
    // The same scene without the clash. It overwrites the files of the first build, and the engine
    // and content that saw the faulty one are already gone.
    writeBuild(sceneOf(R"({ "id": "fir\u0073t", "components": [ { "type": "CtGadget", "target": "la\u0073t" } ] },
      { "id": "last", "components": [ { "type": "CtGadget", "target": "first" } ] })"));
    Engine engine(config_);
    Content content(engine);
    ASSERT_TRUE(content.loadBuild(root_ / "build.json")) << allIssues(content);
    ASSERT_TRUE(engine.loadSceneNow(0));
    SceneObject* first = root(engine, "first");
    SceneObject* last = root(engine, "last");
    ASSERT_TRUE(first && last);
    // Covers both directions: "first" names an object that is read after it, and "last" names one
    // whose JSON has already been dropped.
    EXPECT_EQ(first->getComponent<CtGadget>()->target.get(), last);
    EXPECT_EQ(last->getComponent<CtGadget>()->target.get(), first);
}

// A large scene read one object at a time builds the very world its small form does, loaded
// first and again: values naming objects built before them are stored as their root object is
// built, the others once the tree is whole.
TEST_F(ContentTest, ALargeSceneBuildsTheWorldItsSmallFormBuilds) {
    // The references run both ways on purpose: "a" names "b" before it exists, "b" names "a" and
    // itself, and a child names its parent. The last object reaches into a template instance
    // through "crate1/lid" and holds a template object of the same file.
    const std::string backAndForth = sceneOf(R"(
      { "id": "a", "components": [ { "type": "CtGadget", "target": "b", "partner": "b",
        "onFire": [ { "target": "b", "call": "SetActive", "argument": false } ] } ] },
      { "id": "b", "components": [ { "type": "CtGadget", "target": "a", "partner": "a", "items": ["a", "b"],
        "onFire": [ { "target": "a", "call": "CtGadget.OnTriggerAdd", "argument": 1 },
                    { "target": "b", "call": "CtGadget.OnTriggerAim", "argument": "a" } ] } ],
        "children": [ { "id": "b_child", "components": [ { "type": "CtGadget", "target": "b" } ] } ] },
      { "template": "templates/crate.json", "id": "crate1" },
      { "id": "c", "components": [ { "type": "CtGadget", "target": "crate1/lid", "prefab": { "template": "templates/crate.json" } } ] })");
    for (const std::string& scene : {std::string(kValidScene), backAndForth}) {
        // The first index is the size, with false as 0 and true as 1; the second is the load,
        // first or repeated. Comparison is between sizes for the same load, so the test does not
        // demand that a first and a second load hash alike.
        uint64_t hashes[2][2] = {};
        for (const bool large : {false, true}) {
            large_ = large;
            writeBuild(scene);
            Engine engine(config_);
            Content content(engine);
            ASSERT_TRUE(content.loadBuild(root_ / "build.json")) << allIssues(content);
            ASSERT_TRUE(engine.loadSceneNow(0));
            hashes[large][0] = worldHash(engine);
            ASSERT_TRUE(engine.loadSceneNow(0));
            hashes[large][1] = worldHash(engine);
        }
        EXPECT_EQ(hashes[0][0], hashes[1][0]);
        EXPECT_EQ(hashes[0][1], hashes[1][1]);
    }
}

// A large scene's file is known to be the one checked by its size and a hash of its bytes: a fault
// written since, at the same size, is still found when the scene loads, and refuses it with its
// place; restored, the file loads again.
TEST_F(ContentTest, ALargeSceneChangedAtTheSameSizeIsCheckedAgain) {
    large_ = true;
    // The three speeds used in this test, 2.5, "a" with its quotes and 3.5, are each three
    // characters long, so the file's size never changes. A check by size alone would miss the
    // edits; keep the lengths equal when changing them.
    writeBuild(sceneOf(gadget(R"("speed": 2.5)")));
    Engine engine(config_);
    Content content(engine);
    ASSERT_TRUE(content.loadBuild(root_ / "build.json")) << allIssues(content);
    ASSERT_TRUE(engine.loadSceneNow(0));
    const size_t objects = engine.objectCount();

    writeBuild(sceneOf(gadget(R"("speed": "a")")));
    {
        // The capture is limited to this block, so the successful load further down is not
        // recorded with the refused one.
        LogCapture log;
        EXPECT_FALSE(engine.loadSceneNow(0));
        EXPECT_TRUE(log.contains(LogLevel::Error,
                                 "scenes/main.scene.json:1: at /objects/0/components/0/speed: expected a number, found \"a\""));
        // The refused load must leave the scene that was already running, so the count equals the
        // one taken before the file was changed.
        EXPECT_EQ(engine.objectCount(), objects);
    }
    writeBuild(sceneOf(gadget(R"("speed": 3.5)")));
    ASSERT_TRUE(engine.loadSceneNow(0));
    // Reading 3.5 and not 2.5 shows that the restored file's new content was used, not values
    // remembered from the build check.
    EXPECT_EQ(root(engine, "g")->getComponent<CtGadget>()->speed, 3.5f);
}

// A large scene keeps no plan beside its objects: a later load reads the file again and builds the
// same world, and a fault written into the file since refuses that load, logged with its place. A
// small scene loads from the plan checked with the build.
TEST_F(ContentTest, ALargeSceneLoadsAgainFromItsFile) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large scene" : "small scene");
        large_ = large;
        writeBuild(kValidScene);
        Engine engine(config_);
        Content content(engine);
        ASSERT_TRUE(content.loadBuild(root_ / "build.json")) << allIssues(content);
        ASSERT_TRUE(engine.loadSceneNow(0));
        // The hash and object count of the first load are the yardstick for both later steps: the
        // repeated load must reproduce them, and a refused load must leave them untouched.
        const uint64_t first = worldHash(engine);
        const size_t objects = engine.objectCount();
        ASSERT_TRUE(engine.loadSceneNow(0));
        EXPECT_EQ(worldHash(engine), first);
        EXPECT_EQ(engine.objectCount(), objects);

        writeBuild(sceneOf(gadget(R"("speed": "fast")")));
        LogCapture log;
        // The same faulty file gives opposite results. The small scene never looks at it again and
        // loads from its checked plan, while the large one reads it and is refused. The checks
        // after the next line concern the refusal, so the small case leaves the loop body there.
        EXPECT_EQ(engine.loadSceneNow(0), !large);
        if (!large) continue;
        EXPECT_TRUE(log.contains(LogLevel::Error,
                                 "scenes/main.scene.json:1: at /objects/0/components/0/speed: expected a number, found \"fast\""));
        // A refusal logs two things: the fault with its place in the file, and which scene of the
        // build failed, by name and index.
        EXPECT_TRUE(log.contains(LogLevel::Error, "Scene 'main' (build index 0) could not be loaded"));
        EXPECT_EQ(worldHash(engine), first);
        EXPECT_EQ(engine.objectCount(), objects);
    }
}

// A second "objects" wins, as any later duplicate does; the scene is then read whole.
TEST_F(ContentTest, ALaterObjectsListReplacesTheFirst) {
    large_ = true;
    // The first list holds an unknown key "bad" that would be a fault if that list counted. Its
    // absence from the issues shows that the replaced list is not checked, while "worse" in the
    // second list is.
    writeBuild(R"({ "format": 1, "objects": [ { "id": "gone", "bad": 1 } ],
      "objects": [ { "id": "kept", "worse": 1 } ] })");
    Engine engine(config_);
    Content content(engine);
    ASSERT_FALSE(content.loadBuild(root_ / "build.json"));
    std::vector<std::string> texts;
    for (const ContentIssue& issue : content.issues()) texts.push_back(issue.text());
    ASSERT_EQ(texts.size(), 2u) << allIssues(content);
    EXPECT_EQ(texts[0], "scenes/main.scene.json:2: at /objects: duplicate key \"objects\"");
    EXPECT_NE(texts[1].find("at /objects/0/worse: unknown key \"worse\""), std::string::npos) << texts[1];
}

TEST_F(ContentTest, SymbolicLinksLeavingTheRootAreRefused) {
    // Placed beside the root and named after it, so it is outside the content but does not collide
    // with another test's folder. The fixture's root does not contain it, so the test removes it
    // itself.
    const fs::path outside = root_.parent_path() / (root_.filename().string() + "_outside");
    fs::create_directories(outside);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is linked and read.
    std::ofstream(outside / "crate.json") << kCrate;
    std::ofstream(outside / "x.asset.json") << kAssets;
    writeBuild(sceneOf(R"({ "template": "templates/linked.json" })"));
    // The links come after writeBuild because they are put into the templates and assets folders
    // it fills. Both lead to well-formed content, so the refusal can rest only on where they lead.
    fs::create_symlink(outside / "crate.json", root_ / "templates/linked.json");
    fs::create_symlink(outside / "x.asset.json", root_ / "assets/linked.asset.json");
    Engine engine(config_);
    Content content(engine);
    EXPECT_FALSE(content.loadBuild(root_ / "build.json"));
    fs::remove_all(outside);
    EXPECT_NE(findIssue(content, kScene, "/objects/0/template", "leaves the content root (through a symbolic link)"), nullptr)
        << allIssues(content);
    // The linked asset file is found by walking the listed folder, not through a path of its own,
    // so the report points at the folder's entry in the manifest and names the file in the
    // message.
    EXPECT_NE(findIssue(content, "build.json", "/assets/0", "assets/linked.asset.json leaves the content root"), nullptr)
        << allIssues(content);
}

TEST_F(ContentTest, FaultyBuildSetsNothingUp) {
    // The faultless scene is listed first and refers to a template object, so there is something
    // that a loader setting up scenes as it goes would already have built before reaching the
    // faulty one.
    write("build.json", R"({ "format": 1, "scenes": ["scenes/good.scene.json", "scenes/main.scene.json"], "assets": ["assets/"] })");
    write("assets/main.asset.json", kAssets);
    write("templates/crate.json", kCrate);
    write("scenes/good.scene.json", sceneOf(gadget(R"("prefab": { "template": "templates/crate.json" })")));
    write(kScene, sceneOf(gadget(R"("speed": "fast")")));
    Engine engine(config_);
    Content content(engine);
    EXPECT_FALSE(content.loadBuild(root_ / "build.json"));
    EXPECT_EQ(engine.sceneCount(), 0);
    EXPECT_TRUE(engine.assets().all().empty());
    // Zero objects includes template objects, so the good scene's crate must not remain either.
    // The next check makes sure that the refused build did not get as far as opening the
    // preferences.
    EXPECT_EQ(engine.objectCount(), 0u);
    EXPECT_FALSE(engine.prefsOpened());
}

// ---- Checking single scenes -----------------------------------------------------------------------

TEST_F(ContentTest, CheckSceneUsesTheLoadedBuildsAssets) {
    writeBuild(sceneOf(""));
    // I_Score is among the build's assets and I_Lives is not. One issue, for the second name
    // alone, shows that the scene was checked against the assets loaded before.
    write("scenes/extra.scene.json", sceneOf(gadget(R"("counter": "I_Score", "amount": { "variable": "I_Lives" })")));
    Engine engine(config_);
    Content content(engine);
    ASSERT_TRUE(content.loadBuild(root_ / "build.json")) << allIssues(content);
    EXPECT_FALSE(content.checkScene(root_ / "scenes/extra.scene.json"));
    ASSERT_EQ(content.issues().size(), 1u) << allIssues(content);
    EXPECT_EQ(content.issues()[0].file, "scenes/extra.scene.json");
    EXPECT_EQ(content.issues()[0].pointer, "/objects/0/components/0/amount/variable");

    // The file is a valid empty scene, so its place outside the root is all that can be objected
    // to.
    const fs::path outside = root_.parent_path() / (root_.filename().string() + "_other.scene.json");
    std::ofstream(outside) << sceneOf("");
    EXPECT_FALSE(content.checkScene(outside));
    fs::remove(outside);
    // Still one issue and not two: each check starts a new list and drops what the previous one
    // reported.
    ASSERT_EQ(content.issues().size(), 1u);
    EXPECT_NE(content.issues()[0].message.find("outside the content root"), std::string::npos);
}

TEST_F(ContentTest, CheckSceneFindsTheNearestBuildAbove) {
    writeBuild(sceneOf(""));
    // Two folders below the manifest, with an asset name and a template path that resolve only if
    // the search climbs to the folder holding build.json and takes that as the root.
    write("scenes/deeper/extra.scene.json", sceneOf(gadget(R"("counter": "I_Score", "prefab": { "template": "templates/crate.json" })")));
    Engine engine(config_);
    Content content(engine);
    EXPECT_TRUE(content.checkScene(root_ / "scenes/deeper/extra.scene.json")) << allIssues(content);
    // Both paths are resolved before comparing, because a temporary folder may be reached through
    // a symbolic link and the same place can then be spelled in two ways.
    EXPECT_EQ(fs::weakly_canonical(content.root()), fs::weakly_canonical(root_));
    // Checking sets nothing up.
    EXPECT_TRUE(engine.assets().all().empty());
    EXPECT_EQ(engine.sceneCount(), 0);
}

TEST_F(ContentTest, CheckSceneWithoutBuildHasNoAssets) {
    // A build.json in any folder above would be taken as the scene's build and change the result,
    // so the test is skipped in that case. The walk stops at the top, where a path is its own
    // parent.
    for (fs::path dir = root_; dir != dir.parent_path(); dir = dir.parent_path())
        if (fs::exists(dir.parent_path() / "build.json")) GTEST_SKIP() << "a build.json lies above " << root_;
    write("loose/one.scene.json", sceneOf(gadget(R"("counter": "I_Score")")));
    Engine engine(config_);
    Content content(engine);
    EXPECT_FALSE(content.checkScene(root_ / "loose/one.scene.json"));
    // Without a build the scene's own folder serves as the root, so the file is named
    // "one.scene.json" without "loose/".
    EXPECT_NE(findIssue(content, "one.scene.json", "/objects/0/components/0/counter", "no asset named \"I_Score\""), nullptr)
        << allIssues(content);
}

// ---- Schema ---------------------------------------------------------------------------------------

TEST_F(ContentTest, SchemaDescribesRegisteredTypes) {
    const std::string text = contentSchema();
    // Two calls must give the same text, so the output may not depend on anything that varies from
    // call to call, such as an unstable order of types.
    EXPECT_EQ(text, contentSchema());
    const nlohmann::json schema = nlohmann::json::parse(text);
    EXPECT_EQ(schema["$schema"], "https://json-schema.org/draft/2020-12/schema");
    const nlohmann::json& defs = schema["$defs"];
    // Asserted before use, because reading a missing key of a constant JSON value with [] is
    // undefined. Definitions are keyed by kind and full type name, so a component and an asset
    // cannot clash.
    ASSERT_TRUE(defs.contains("component:ContentTest.CtGadget"));
    const nlohmann::json& gadgetDef = defs["component:ContentTest.CtGadget"];
    // Closes the definition, so a schema-aware editor flags an unknown field just as the loader
    // does.
    EXPECT_EQ(gadgetDef["additionalProperties"], false);
    EXPECT_EQ(gadgetDef["description"],
              "ContentTest.CtGadget (menu _Test/Gadgets/CtGadget). Entry points: OnTriggerFire (no argument), "
              "OnTriggerSetFlag (a boolean), OnTriggerAdd (an integer), OnTriggerScale (a number), OnTriggerRename (a "
              "text), OnTriggerAim (an object id)");
    const nlohmann::json& properties = gadgetDef["properties"];
    // The schema offers both the full and the short type name, matching the two spellings that
    // content files use.
    EXPECT_EQ(properties["type"]["enum"], (nlohmann::json{"ContentTest.CtGadget", "CtGadget"}));
    EXPECT_EQ(properties["flag"]["type"], "boolean");
    EXPECT_EQ(properties["flag"]["description"], "HINT: A switch!");
    EXPECT_EQ(properties["count"]["maximum"], 100);
    // The first alternative lists the member names. The loader also takes the member's number,
    // which is why the field is a choice between forms and not a plain list of names.
    EXPECT_EQ(properties["mode"]["anyOf"][0]["enum"], (nlohmann::json{"Idle", "Run", "Jump"}));
    EXPECT_EQ(properties["moments"]["anyOf"][0]["items"]["enum"], (nlohmann::json{"OnCreate", "OnActivate", "OnFirstFrame"}));
    EXPECT_EQ(properties["onFire"]["$ref"], "#/$defs/responseList");
    // The second alternative is the object form with "variable". It refers to names of CtCounter
    // assets only, in line with the loader refusing a variable of another type.
    EXPECT_EQ(properties["amount"]["anyOf"][1]["properties"]["variable"]["$ref"], "#/$defs/assetName:ContentTest.CtCounter");
    EXPECT_EQ(defs["assetName:ContentTest.CtCounter"]["type"], (nlohmann::json{"string", "null"}));
    EXPECT_FALSE(properties.contains("seen")) << "runtime state is not offered";
    ASSERT_TRUE(defs.contains("asset:ContentTest.CtCounter"));
    EXPECT_EQ(defs["asset:ContentTest.CtCounter"]["properties"]["Value"]["type"], "integer");
    EXPECT_FALSE(defs["asset:ContentTest.CtCounter"]["properties"].contains("changes"));
    // Every reference resolves to a definition.
    std::function<void(const nlohmann::json&)> checkRefs = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            // An iterator from find is used because nodes without a reference are normal. The
            // assertion below ends just this call on failure, which requires the function to
            // return void.
            if (auto it = node.find("$ref"); it != node.end()) {
                const std::string target = it->get<std::string>();
                ASSERT_TRUE(target.starts_with("#/$defs/")) << target;
                // The prefix "#/$defs/" is 8 characters long, so cutting it leaves the
                // definition's key: "#/$defs/responseList" becomes "responseList".
                EXPECT_TRUE(defs.contains(target.substr(8))) << target;
            }
            // Goes on into the members even when the node had a reference, so references nested at
            // any depth are reached. Targets are looked up but not followed, so definitions that
            // refer to each other cannot cause an endless walk.
            for (const auto& [key, value] : node.items()) checkRefs(value);
        } else if (node.is_array()) {
            for (const auto& value : node) checkRefs(value);
        }
    };
    checkRefs(schema);
}

} // namespace
} // namespace seaside
