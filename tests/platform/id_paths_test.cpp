// Id paths: "crate/lid" names an object inside a template instance from the file that holds the
// instance, in object and component fields, response-list targets and object arguments; a path
// that names nothing is a fault saying which step failed, and an id found only inside an instance
// is answered with the path that reaches it.
#include "content_types.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"

#include <gtest/gtest.h>

namespace seaside {
namespace {

using namespace test;

// The root has the id "crate" and carries the gadget; the lid is a bare child. From a scene that
// places this as "c1", the root is reached as "c1/crate" and the child as "c1/lid".
constexpr const char* kCrate = R"({ "format": 1, "object": {
  "id": "crate", "components": [ { "type": "CtGadget" } ],
  "children": [ { "id": "lid" } ] } })";
// A variant of the crate, and a pallet holding a crate of its own.
constexpr const char* kBigCrate = R"({ "format": 1, "object": { "template": "templates/crate.json", "name": "BigCrate" } })";
// Puts an instance inside a template, so a scene needs three steps to reach the inner lid:
// "p/box/lid" for a pallet placed as "p".
constexpr const char* kPallet = R"({ "format": 1, "object": { "id": "pallet",
  "children": [ { "template": "templates/crate.json", "id": "box" } ] } })";

// Writes a small build into the content root, with the three templates fixed and the scene's
// objects chosen by the test.
class IdPathTest : public ContentRootTest {
protected:
    // The argument is the inside of a JSON array: objects separated by commas, without brackets.
    // Their order sets both the index in the scene's roots and the number in an issue's pointer,
    // such as /objects/0.
    void writeBuild(const std::string& objects) {
        write("build.json", R"({ "format": 1, "scenes": ["scenes/main.scene.json"] })");
        write("templates/crate.json", kCrate);
        write("templates/big_crate.json", kBigCrate);
        write("templates/pallet.json", kPallet);
        write("scenes/main.scene.json", R"({ "format": 1, "objects": [ )" + objects + " ] }");
    }

    // One issue per line, used as the failure message so that a broken load explains itself.
    std::string issues(const Content& content) {
        std::string out;
        for (const ContentIssue& issue : content.issues()) out += issue.text() + "\n";
        return out;
    }

    EngineConfig config() {
        EngineConfig c;
        c.memoryPrefs = true;
        return c;
    }
};

// The index must name an existing child, since the result is dereferenced at once.
SceneObject& child(SceneObject& object, int index) { return object.transform().child(index)->object(); }

TEST_F(IdPathTest, PathsReachObjectsInsideInstancesVariantsAndNestedInstances) {
    // The door stands first, so its paths name instances that appear later in the file. Its
    // partner is a component field: the path names an object and the field receives that object's
    // CtGadget.
    writeBuild(R"(
      { "id": "door", "components": [ { "type": "CtGadget",
          "target": "c1/lid", "partner": "c1/crate", "items": ["v/lid", "p/box/lid", "p/box"],
          "onFire": [ { "target": "c2/lid", "call": "SetActive", "argument": false },
                      { "target": "c1/crate", "call": "CtGadget.OnTriggerAdd", "argument": 2 },
                      { "target": "door", "call": "CtGadget.OnTriggerAim", "argument": "p/box/lid" } ] } ] },
      { "template": "templates/crate.json", "id": "c1" },
      { "template": "templates/crate.json", "id": "c2" },
      { "template": "templates/big_crate.json", "id": "v" },
      { "template": "templates/pallet.json", "id": "p" })");
    // Declared before the content, which is built on it and so is destroyed first.
    Engine engine(config());
    Content content(engine);
    ASSERT_TRUE(content.loadBuild(root_)) << issues(content);
    ASSERT_TRUE(engine.loadSceneNow(0));
    const std::vector<SceneObject*>& roots = engine.activeScene()->roots;
    // Stops here on a mismatch, because the lines below index the roots without a check.
    ASSERT_EQ(roots.size(), 5u);
    SceneObject& c1 = *roots[1];
    SceneObject& c2 = *roots[2];
    SceneObject& variant = *roots[3];
    SceneObject& box = child(*roots[4], 0);
    auto* door = roots[0]->getComponent<CtGadget>();

    EXPECT_EQ(door->target.get(), &child(c1, 0));
    EXPECT_EQ(door->partner.get(), c1.getComponent<CtGadget>());
    ASSERT_EQ(door->items.size(), 3u);
    EXPECT_EQ(door->items[0].get(), &child(variant, 0)) << "a variant's ids are those of the template it varies";
    EXPECT_EQ(door->items[1].get(), &child(box, 0));
    // A nested instance's root answers to the id given where it was placed, "box", so this path
    // ends at the instance itself.
    EXPECT_EQ(door->items[2].get(), &box);

    // Runs the three responses: c2's lid is switched off, c1's gadget counts 2, and the door is
    // aimed at the lid in the box. The check that target is c1's lid has to come before this.
    door->onFire.invoke();
    EXPECT_FALSE(child(c2, 0).activeSelf());
    EXPECT_TRUE(child(c1, 0).activeSelf()) << "each instance has its own lid";
    EXPECT_EQ(c1.getComponent<CtGadget>()->count, 2);
    EXPECT_EQ(door->target.get(), &child(box, 0));

    // Each load of the scene points at its own copies.
    ASSERT_TRUE(engine.loadSceneNow(0));
    // Everything is fetched again from the new active scene. The new door aims at c1's lid as the
    // file says, although the old one had been aimed elsewhere.
    EXPECT_EQ(engine.activeScene()->roots[0]->getComponent<CtGadget>()->target.get(),
              &child(*engine.activeScene()->roots[1], 0));
}

// Each case has one bad target and must give exactly one issue, whose text helps the author of the
// content to correct the path.
TEST_F(IdPathTest, UnreachableIdsSayWhichStepFailedOrWhichPathReachesThem) {
    struct Case {
        const char* what;
        std::string objects;
        std::string message;
        std::string absent = "";  // a suggestion the message must not make
    };
    // Starts with a comma because it is appended to the door object. It holds two lids, "c1/lid"
    // and "p/box/lid", but only one "box".
    const std::string crates = R"(, { "template": "templates/crate.json", "id": "c1" },
                                     { "template": "templates/pallet.json", "id": "p" })";
    // Gives a door whose only reference is the target under test. As the door is the first object
    // with one component, the pointer in the issue is the same for all cases.
    auto aiming = [](const std::string& target) {
        return R"({ "id": "door", "components": [ { "type": "CtGadget", "target": ")" + target + R"(" } ] })";
    };
    // A failed step is reported with the part that did resolve: for "p/box/nope" that is "p/box",
    // along with the template the box is made from. A bare id is answered with one path, several,
    // or the advice to give the instance an id.
    const std::vector<Case> cases = {
        {"unknown step inside", aiming("c1/lidd") + crates,
         "no object with id \"lidd\" inside \"c1\" (templates/crate.json); did you mean \"lid\"?"},
        {"unknown nested step", aiming("p/box/nope") + crates, "no object with id \"nope\" inside \"p/box\" (templates/crate.json)"},
        {"step through a plain object", aiming("door/lid") + crates, "\"door\" is no template instance, so \"door/lid\" names nothing"},
        {"unknown first step", aiming("c9/lid") + crates,
         "no object with id \"c9\" in this scene (the start of \"c9/lid\"); did you mean \"c1\"?"},
        {"an id only inside one instance", aiming("box") + crates, "it is inside a template instance: write \"p/box\""},
        {"an id inside several instances", aiming("lid") + crates,
         "it is inside a template instance: write one of \"c1/lid\", \"p/box/lid\""},
        {"the inside match wins over a near top-level id", aiming("lid") + R"(, { "id": "lids" },
             { "template": "templates/crate.json", "id": "c1" })", "write \"c1/lid\"", "\"lids\""},
        {"an instance without id", aiming("lid") + R"(, { "template": "templates/crate.json" })",
         "a template instance holds one, but the instance at /objects/1 has no id: give it one and write \"<its id>/lid\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBuild(c.objects);
        Engine engine(config());
        Content content(engine);
        // The fault has to surface while the build is loaded, before any scene is opened in the
        // engine.
        ASSERT_FALSE(content.loadBuild(root_));
        ASSERT_EQ(content.issues().size(), 1u) << issues(content);
        EXPECT_EQ(content.issues()[0].pointer, "/objects/0/components/0/target");
        EXPECT_NE(content.issues()[0].message.find(c.message), std::string::npos) << issues(content);
        // Skipped for cases without a forbidden text, since a search for an empty string always
        // succeeds.
        if (!c.absent.empty()) {
            EXPECT_EQ(content.issues()[0].message.find(c.absent), std::string::npos) << issues(content);
        }
    }
}

} // namespace
} // namespace seaside
