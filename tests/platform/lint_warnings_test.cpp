// Lint warnings: content that loads but cannot work as meant is pointed out with its place, and
// the build still loads: interface elements no canvas holds, references set to use a variable
// that name none, components whose required fields are empty.
#include "content_types.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/reflect/platform_types.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace seaside {
namespace {

using namespace test;

// Does nothing without its target.
struct CtNeedy : Component {
    // Marked required in reflect(), so a scene that leaves it out or sets it to null is warned
    // about.
    Ref<SceneObject> target;
    // Not marked required: the last case of the table below leaves it out and expects no warning.
    CtCounter* counter = nullptr;
    static void reflect(TypeBuilder<CtNeedy>& t) {
        t.name("ContentTest.CtNeedy");
        // The hint comes back in parentheses at the end of the warning for a field left out, so
        // its text here and in the table must match word for word.
        t.field("target", &CtNeedy::target).hint("HINT: The object to move!").required();
        t.field("counter", &CtNeedy::counter);
    }
};

// The warning for an instance shows this object's name, as the scene's entry gives none of its
// own. It also shows the template's path, because the object's text is not in the scene file.
constexpr const char* kLabel = R"({ "format": 1, "object": { "name": "Score Label",
  "components": [ { "type": "RectTransform" }, { "type": "Text", "text": "0" } ] } })";

// Writes a small build under root_ and loads it with a new engine for each call of warningsOf(),
// so no case sees what another one loaded.
class LintWarningTest : public ContentRootTest {
protected:
    void SetUp() override {
        ContentRootTest::SetUp();
        registerPlatformTypes();
        // Runs before any build is loaded, so that the type is known when a scene asks for it. The
        // scenes call it CtNeedy, without the ContentTest prefix of its reflected name.
        Registry::typeOf<CtNeedy>();
    }

    // The warnings of a build of one scene; the build must load.
    std::vector<ContentIssue> warningsOf(const std::string& objects) {
        write("build.json", R"({ "format": 1, "scenes": ["scenes/main.scene.json"], "assets": ["assets/"] })");
        // Gives the scenes a variable to name: the cases that set amount or counter refer to
        // I_Score.
        write("assets/a.asset.json", R"({ "format": 1, "assets": [ { "type": "CtCounter", "name": "I_Score" } ] })");
        write("templates/label.json", kLabel);
        write("scenes/main.scene.json", R"({ "format": 1, "objects": [ )" + objects + " ] }");
        // Declared before content, which is built on it, so it is destroyed after it.
        Engine engine(EngineConfig{.memoryPrefs = true});
        Content content(engine);
        std::string faults;
        for (const ContentIssue& issue : content.issues()) faults += issue.text() + "\n";
        EXPECT_TRUE(content.loadBuild(root_)) << faults;
        // Warnings are listed apart from issues, so whatever turns up here is a real fault and
        // fails the test.
        for (const ContentIssue& issue : content.issues()) ADD_FAILURE() << issue.text();
        // Returned by value, since content and engine end with this call.
        return content.warnings();
    }
};

TEST_F(LintWarningTest, EachKindOfWarningNamesItsPlace) {
    struct Case {
        const char* what;
        std::string objects;
        std::vector<std::string> warnings;  // pointer, then message fragment, per warning
    };
    // Leaves the children array and the canvas object open. A case that starts with it adds its
    // child and then closes both with "] }".
    const std::string canvas = R"({ "id": "ui", "components": [ { "type": "Canvas" } ], "children": [ )";
    // The pointer shows how a required field came to be empty: a field left out has no place of
    // its own, so its component is named, while a field set to null is named itself. In the panel
    // case the two texts add no warnings, because the topmost element speaks for those below it.
    const std::vector<Case> cases = {
        {"a text under a canvas", canvas + R"({ "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] })", {}},
        {"a text outside any canvas",
         R"({ "name": "Timer", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] })",
         {"/objects/0", "the Text of \"Timer\" lies outside any Canvas, so it is never laid out or shown"}},
        {"a panel with its texts, named once",
         R"({ "name": "Panel", "components": [ { "type": "Image" } ], "children": [
              { "components": [ { "type": "Text" } ] }, { "components": [ { "type": "Text" } ] } ] })",
         {"/objects/0", "the Image of \"Panel\""}},
        {"an element under a plain object", R"({ "name": "Holder", "children": [ { "name": "Go", "components": [ { "type": "Button" } ] } ] })",
         {"/objects/0/children/0", "the Button of \"Go\" lies outside any Canvas"}},
        {"an instance of an interface template outside any canvas", R"({ "id": "x" }, { "template": "templates/label.json" })",
         {"/objects/1", "the Text of \"Score Label\" (templates/label.json) lies outside any Canvas"}},
        {"an instance under a canvas", canvas + R"({ "template": "templates/label.json" } ] })", {}},
        {"a reference to use a variable that names none",
         R"({ "components": [ { "type": "CtGadget", "target": "t", "amount": { "useConstant": false } } ] }, { "id": "t" })",
         {"/objects/0/components/0/amount", "\"amount\" is set to use a variable but names none"}},
        {"a reference with its variable", R"({ "components": [ { "type": "CtGadget", "amount": { "variable": "I_Score" } } ] })", {}},
        {"a required field left out", R"({ "components": [ { "type": "CtNeedy", "counter": "I_Score" } ] })",
         {"/objects/0/components/0", "CtNeedy's \"target\" is empty, so it does nothing (HINT: The object to move!)"}},
        {"a required field set to null", R"({ "components": [ { "type": "CtNeedy", "target": null } ] })",
         {"/objects/0/components/0/target", "CtNeedy's \"target\" is empty"}},
        {"a required field set", R"({ "id": "me", "components": [ { "type": "CtNeedy", "target": "me" } ] })", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ContentIssue> warnings = warningsOf(c.objects);
        std::string all;
        for (const ContentIssue& w : warnings) all += w.text() + "\n";
        // Two strings stand for one warning, so the panel's two strings mean one warning and an
        // empty list means none. Stopping here on a mismatch keeps the indexing below within the
        // list.
        ASSERT_EQ(warnings.size(), c.warnings.size() / 2) << all;
        for (size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_TRUE(warnings[i].warning);
            EXPECT_EQ(warnings[i].file, "scenes/main.scene.json");
            EXPECT_EQ(warnings[i].pointer, c.warnings[2 * i]) << all;
            EXPECT_NE(warnings[i].message.find(c.warnings[2 * i + 1]), std::string::npos) << all;
            EXPECT_NE(warnings[i].text().find(": warning: "), std::string::npos) << all;
        }
    }
}

// A scene of 256 KB or more is read one root object at a time, so its values are gone when the
// interface is checked: its warnings still name their places.
TEST_F(LintWarningTest, ALargeScenesWarningsNameTheirPlaces) {
    std::string objects;
    for (int i = 0; i < 3000; ++i)
        objects += R"({ "name": "filler object, named at length to make the scene large enough", "position": [0, 0, 0] },)" "\n";
    objects += R"({ "name": "Timer", "components": [ { "type": "Text" } ] },)" "\n";
    objects += R"({ "components": [ { "type": "CtNeedy" } ] })";
    // A filler line has about 100 bytes, so 3000 of them make some 300,000, over the 262,144
    // needed. If the filler were shortened, this would fail instead of quietly testing the way
    // small scenes are read.
    ASSERT_GE(objects.size(), 256u * 1024);
    std::vector<ContentIssue> warnings = warningsOf(objects);
    ASSERT_EQ(warnings.size(), 2u);
    // The two warnings come from different checks, so they are put in line order and the test does
    // not depend on which check reports first.
    std::sort(warnings.begin(), warnings.end(), [](const ContentIssue& a, const ContentIssue& b) { return a.line < b.line; });
    EXPECT_EQ(warnings[0].pointer, "/objects/3000");
    EXPECT_EQ(warnings[0].line, 3001);
    EXPECT_NE(warnings[0].message.find("the Text of \"Timer\""), std::string::npos) << warnings[0].text();
    EXPECT_EQ(warnings[1].pointer, "/objects/3001/components/0");
    EXPECT_EQ(warnings[1].line, 3002);
}

} // namespace
} // namespace seaside
