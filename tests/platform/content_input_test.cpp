// Content written carelessly or with hostile intent: paths holding control characters are refused
// whole wherever a path is written, names of a megabyte are quoted by a short prefix (and cost the
// nearest-name search nothing), and the files of clips are checked where their assets name them.
#include "content_types.h"
#include "platform/audio/clip.h"
#include "platform/content/content.h"
#include "platform/content/names.h"
#include "platform/core/engine.h"
#include "platform/core/text.h"
#include "platform/reflect/platform_types.h"

#include <gtest/gtest.h>

#include <string>

namespace seaside {
namespace {

namespace fs = std::filesystem;
using namespace test;

class ContentInputTest : public ContentRootTest {
protected:
    void SetUp() override {
        ContentRootTest::SetUp();
        registerPlatformTypes();
        write("templates/rock.json", R"({ "format": 1, "object": { "name": "Rock" } })");
        write("sounds/ping.wav", "RIFF");
        fs::create_directories(root_ / "sounds/folder.wav");
    }

    // A build of one scene and one asset file; false with its faults.
    bool load(std::string_view scene, std::string_view assets = R"({ "format": 1, "assets": [] })",
              std::string_view manifest = R"({ "format": 1, "scenes": ["scenes/a.scene.json"], "assets": ["assets/"] })") {
        write("build.json", manifest);
        write("scenes/a.scene.json", scene);
        write("assets/a.asset.json", assets);
        engine_ = std::make_unique<Engine>(EngineConfig{.memoryPrefs = true, .memoryAnalytics = true});
        content_ = std::make_unique<Content>(*engine_);
        return content_->loadBuild(root_ / "build.json");
    }

    const ContentIssue* issueAt(std::string_view file, std::string_view pointer) const {
        for (const ContentIssue& issue : content_->issues())
            if (issue.file == file && issue.pointer == pointer) return &issue;
        return nullptr;
    }

    std::string allIssues() const {
        std::string out;
        for (const ContentIssue& issue : content_->issues()) out += "  " + issue.text() + "\n";
        return out;
    }

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Content> content_;
};

std::string sceneOf(std::string_view objects) {
    return std::string(R"({ "format": 1, "objects": [ )") + std::string(objects) + " ] }";
}

// ---- Control characters in paths -----------------------------------------------------------------

TEST_F(ContentInputTest, APathHoldingAControlCharacterIsRefusedWholeWhereverItIsWritten) {
    // The file system would read "templates/rock.json\u0000anything" as templates/rock.json.
    for (const char* control : {"\\u0000", "\\u0001", "\\n", "\\t", "\\u001f", "\\u007f"}) {
        const std::string tail = std::string(control) + "anything";
        SCOPED_TRACE(control);
        const std::string rock = "\"templates/rock.json" + tail + "\"";
        EXPECT_FALSE(load(sceneOf(R"({ "template": )" + rock + R"( },
               { "components": [ { "type": "CtGadget", "prefab": { "template": )" + rock + " } } ] }"),
                          R"({ "format": 1, "assets": [ { "type": "AudioClip", "name": "Sound_Ping",
                                "path": "sounds/ping.wav)" + tail + R"(" } ] })",
                          R"({ "format": 1, "scenes": ["scenes/a.scene.json", "scenes/a.scene.json)" + tail +
                              R"("], "assets": ["assets/", "assets)" + tail + R"("] })"));
        const struct {
            const char* file;
            const char* pointer;
            int line;
        } places[] = {
            {"scenes/a.scene.json", "/objects/0/template", 1},
            {"scenes/a.scene.json", "/objects/1/components/0/prefab/template", 2},
            {"assets/a.asset.json", "/assets/0/path", 2},
            {"build.json", "/scenes/1", 1},
            {"build.json", "/assets/1", 1},
        };
        for (const auto& place : places) {
            const ContentIssue* issue = issueAt(place.file, place.pointer);
            ASSERT_NE(issue, nullptr) << place.file << " " << place.pointer << "\n" << allIssues();
            EXPECT_EQ(issue->line, place.line) << issue->text();
            EXPECT_NE(issue->message.find("holds the control character U+00"), std::string::npos) << issue->text();
            EXPECT_EQ(findControlCharacter(issue->text()), std::string::npos) << "no raw control character";
        }
    }
}

TEST_F(ContentInputTest, ThePathOfAFaultIsQuotedEscapedAndTooLongAPathIsRefusedAsSuch) {
    EXPECT_FALSE(load(sceneOf(R"({ "template": "templates/rock.json\u0000\u001b[2J" },
                                 { "template": "templates/)" + std::string(5000, 'r') + R"(.json" })")));
    const ContentIssue* nul = issueAt("scenes/a.scene.json", "/objects/0/template");
    ASSERT_NE(nul, nullptr) << allIssues();
    EXPECT_EQ(nul->text(), "scenes/a.scene.json:1: at /objects/0/template: \"templates/rock.json\\u0000\\u001B[2J\" "
                           "holds the control character U+0000; a path is plain text");
    const ContentIssue* longPath = issueAt("scenes/a.scene.json", "/objects/1/template");
    ASSERT_NE(longPath, nullptr) << allIssues();
    EXPECT_NE(longPath->message.find("is longer than a path may be (4096 bytes)"), std::string::npos) << longPath->text();
    EXPECT_LT(longPath->text().size(), 250u) << longPath->text();
}

// ---- Long names -----------------------------------------------------------------------------------

TEST_F(ContentInputTest, ANameOfAMegabyteIsQuotedByAShortPrefixWithItsLength) {
    // Before, the nearest-name search compared the whole name with every registered one: about a
    // minute in the sanitizer build for the type alone, and the fault repeated the megabyte.
    const std::string huge(1 << 20, 'Q');
    EXPECT_FALSE(load(sceneOf(R"({ "id": "a", "components": [ { "type": ")" + huge + R"(" },
                                                              { "type": "CtGadget", ")" + huge + R"(": 1,
                                                                "target": ")" + huge + R"(" } ] })"),
                      R"({ "format": 1, "assets": [ { "type": "CtCounter", "name": "C", ")" + huge + R"(": 1 } ] })"));
    const std::string shown = "\"" + std::string(kQuotedCharacters, 'Q') + "...\" (1048576 characters)";
    const struct {
        const char* file;
        std::string pointer;
        std::string message;
    } faults[] = {
        {"scenes/a.scene.json", "/objects/0/components/0/type", "unknown component type " + shown},
        {"scenes/a.scene.json", "/objects/0/components/1/" + huge, "unknown field " + shown + " of CtGadget"},
        {"scenes/a.scene.json", "/objects/0/components/1/target", "no object with id " + shown + " in this scene"},
        {"assets/a.asset.json", "/assets/0/" + huge, "unknown field " + shown + " of CtCounter"},
    };
    for (const auto& fault : faults) {
        const ContentIssue* issue = issueAt(fault.file, fault.pointer);
        ASSERT_NE(issue, nullptr) << fault.message << "\n" << allIssues().substr(0, 2000);
        EXPECT_EQ(issue->message.substr(0, fault.message.size()), fault.message);
        // No hint is looked for in a name that long, and the pointer is cut as well.
        EXPECT_LT(issue->text().size(), 400u) << issue->text().substr(0, 400);
    }
}

TEST(ContentNames, TheEditDistanceStopsCountingAtItsLimit) {
    EXPECT_EQ(editDistance("speed", "sped"), 1u);
    EXPECT_EQ(editDistance("Speed", "SPEED"), 0u);
    EXPECT_EQ(editDistance("kitten", "sitting"), 3u);
    EXPECT_EQ(editDistance("kitten", "sitting", 2), 2u);
    EXPECT_EQ(editDistance("abc", "xyz", 10), 3u);
    // Lengths this far apart are not compared letter by letter.
    EXPECT_EQ(editDistance(std::string(1 << 20, 'a'), "a", 4), 4u);
    EXPECT_EQ(editDistance(std::string(1 << 16, 'a'), std::string(1 << 16, 'b'), 3), 3u);
}

// ---- The files of clips ---------------------------------------------------------------------------

TEST_F(ContentInputTest, AClipsFileIsCheckedWhereItsAssetNamesIt) {
    // Each fault carries the asset file, the line and the pointer of the path, as every other.
    const struct {
        const char* path;  // the JSON value written, or null for none
        const char* pointer;
        const char* message;
    } cases[] = {
        {R"("")", "/assets/0/path", "expected a path relative to the content root, found \"\""},
        {R"("sounds/folder.wav")", "/assets/0/path", "sounds/folder.wav is not a file"},
        {R"("../outside.wav")", "/assets/0/path", "\"../outside.wav\" leaves the content root"},
        {R"("/etc/passwd")", "/assets/0/path", "\"/etc/passwd\" is an absolute path"},
        {R"("sounds/missing.wav")", "/assets/0/path", "no such file: sounds/missing.wav"},
        {R"(3)", "/assets/0/path", "expected a text, found 3"},
        {nullptr, "/assets/0", "missing \"path\" (a file relative to the content root)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "no path");
        const std::string path = c.path ? std::string(",\n    \"path\": ") + c.path : "";
        EXPECT_FALSE(load(sceneOf(""), R"({ "format": 1, "assets": [ { "type": "AudioClip", "name": "A")" + path + " } ] }"));
        const ContentIssue* issue = issueAt("assets/a.asset.json", c.pointer);
        ASSERT_NE(issue, nullptr) << allIssues();
        EXPECT_EQ(issue->line, c.path ? 2 : 1) << issue->text();
        EXPECT_NE(issue->message.find(c.message), std::string::npos) << issue->text();
    }
    // A clip whose file is there loads, and its file is read once the build stands.
    EXPECT_TRUE(load(sceneOf(""), R"({ "format": 1, "assets": [ { "type": "AudioClip", "name": "Sound_Ping",
                                       "path": "sounds/../sounds/ping.wav" } ] })"))
        << allIssues();
    EXPECT_EQ(engine_->assets().find<AudioClip>("Sound_Ping")->path, "sounds/../sounds/ping.wav");
}

} // namespace
} // namespace seaside
