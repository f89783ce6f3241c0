// Type names in scene files: a short name shared by a namespaced type and a global-namespace one
// names neither; each is written in full ("global." for the global one), in components and in
// calls, and lint's message for the bare name says how to write each.
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/reflect/platform_types.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace seaside {
namespace {

namespace fs = std::filesystem;

namespace inner {
// Its field differs from the global twin's, so an accepted or rejected field shows which type a
// written name reached. The entry name is the same in both, which leaves the type's spelling as
// the only thing that tells two calls apart.
class TnTwin : public Component {
public:
    int32_t count = 0;
    void OnTriggerPoke() { ++count; }
    static void reflect(TypeBuilder<TnTwin>& t) {
        t.name("TypeNames.Inner.TnTwin");
        t.field("count", &TnTwin::count);
        t.entry("OnTriggerPoke", &TnTwin::OnTriggerPoke);
    }
};
} // namespace inner

// This class also sits in a C++ namespace; what makes it the global twin is the reflected name,
// which has no dotted prefix.
class TnTwin : public Component {
public:
    bool flag = false;
    void OnTriggerPoke() { flag = !flag; }
    static void reflect(TypeBuilder<TnTwin>& t) {
        t.name("TnTwin");
        t.field("flag", &TnTwin::flag);
        t.entry("OnTriggerPoke", &TnTwin::OnTriggerPoke);
    }
};

// The control case: no other type here shares its short name, so the bare form and the "global."
// form must both find it.
class TnSolo : public Component {
public:
    static void reflect(TypeBuilder<TnSolo>& t) { t.name("TnSolo"); }
};

class TypeNamesTest : public testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        registerPlatformTypes();
        Registry::typeOf<TnTwin>();
        Registry::typeOf<inner::TnTwin>();
        Registry::typeOf<TnSolo>();
        std::string pattern = (fs::temp_directory_path() / "seaside_type_names_XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer,
        // and root_ can be copied from pattern only after it succeeds.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    // Wraps the given component list in a scene with one object, "a", and returns the messages
    // from checking it. Each call builds a new Engine and Content, so issues from an earlier call
    // in the same test are not counted again.
    std::vector<std::string> lint(const std::string& components) {
        // The stream is a temporary destroyed at the end of this statement, so the file is flushed
        // and closed before checkScene reads it. A second call truncates the previous scene.
        std::ofstream(root_ / "one.scene.json")
            << R"({ "format": 1, "objects": [ { "id": "a", "components": [ )" << components << " ] } ] }";
        EngineConfig config;
        config.memoryPrefs = true;
        Engine engine(config);
        Content content(engine);
        content.checkScene(root_ / "one.scene.json");
        std::vector<std::string> messages;
        for (const ContentIssue& issue : content.issues()) messages.push_back(issue.message);
        return messages;
    }

    fs::path root_;
};

TEST_F(TypeNamesTest, TheSharedShortNameNamesNeitherAndEachFullNameFindsItsOwnType) {
    const Registry& registry = Registry::global();
    EXPECT_EQ(registry.find("TnTwin"), nullptr);
    EXPECT_EQ(registry.find("global.TnTwin"), &Registry::typeOf<TnTwin>());
    EXPECT_EQ(registry.find("TypeNames.Inner.TnTwin"), &Registry::typeOf<inner::TnTwin>());
    EXPECT_EQ(registry.find("TnSolo"), &Registry::typeOf<TnSolo>()) << "an unshared global name as it is";
    EXPECT_EQ(registry.find("global.TnSolo"), &Registry::typeOf<TnSolo>());
    EXPECT_EQ(Registry::writtenName(Registry::typeOf<TnTwin>()), "global.TnTwin");
    EXPECT_EQ(Registry::writtenName(Registry::typeOf<inner::TnTwin>()), "TypeNames.Inner.TnTwin");
}

TEST_F(TypeNamesTest, LintSaysHowToWriteEachAndTheFullNamesLoadWithTheirOwnFields) {
    // Comparing the whole vector also requires that the bare name yields exactly one message.
    EXPECT_EQ(lint(R"({ "type": "TnTwin" })"),
              std::vector<std::string>{"\"TnTwin\" names several types; write \"global.TnTwin\" for the one in the "
                                       "global namespace, or \"TypeNames.Inner.TnTwin\" for the one in "
                                       "TypeNames.Inner"});
    EXPECT_TRUE(lint(R"({ "type": "global.TnTwin", "flag": true },
                       { "type": "TypeNames.Inner.TnTwin", "count": 2 },
                       { "type": "TnSolo" })")
                    .empty());
    // "count" belongs to the other twin, so its rejection shows that the "global." name did not
    // reach the namespaced type.
    const auto wrongFields = lint(R"({ "type": "global.TnTwin", "count": 2 })");
    ASSERT_EQ(wrongFields.size(), 1u);
    EXPECT_NE(wrongFields[0].find("unknown field \"count\""), std::string::npos) << wrongFields[0];
}

TEST_F(TypeNamesTest, CallsUseTheSameSpellings) {
    // Both twins go on object "a", the target of every call below, so the calls differ only in how
    // the type is spelled.
    const std::string twins = R"({ "type": "global.TnTwin" }, { "type": "TypeNames.Inner.TnTwin" })";
    const auto ambiguous = lint(R"({ "type": "Seaside.UI.Button", "onClick": [
        { "target": "a", "call": "TnTwin.OnTriggerPoke" },
        { "target": "a", "call": "global.TnTwin.OnTriggerPoke" },
        { "target": "a", "call": "TypeNames.Inner.TnTwin.OnTriggerPoke" } ] }, )" + twins);
    // Three calls, one issue: the bare spelling is reported and the two full ones add nothing.
    ASSERT_EQ(ambiguous.size(), 1u);
    EXPECT_NE(ambiguous[0].find("\"TnTwin\" names several types"), std::string::npos) << ambiguous[0];
}

// The schema offers the names the loader takes.
TEST_F(TypeNamesTest, TheSchemaListsTheWrittenNames) {
    const nlohmann::json schema = nlohmann::json::parse(contentSchema());
    std::vector<nlohmann::json> names;
    // Both twins carry the short name as their title, so the title finds the pair and the enum
    // under "type" tells them apart.
    for (const auto& [key, def] : schema["$defs"].items())
        if (def.contains("title") && def["title"] == "TnTwin") names.push_back(def["properties"]["type"]["enum"]);
    ASSERT_EQ(names.size(), 2u);
    // Sorting frees the checks from the order of the definitions; uppercase "T" sorts before
    // lowercase "g", so the namespaced name comes first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names[0], nlohmann::json({"TypeNames.Inner.TnTwin"}));
    EXPECT_EQ(names[1], nlohmann::json({"global.TnTwin"}));
}

} // namespace
} // namespace seaside
