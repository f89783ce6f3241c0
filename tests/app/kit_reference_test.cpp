// The reference pages of `seaside docs`: the committed ones under docs/kit match the registry,
// every family and type has its place, and every example lints clean.
#include "command.h"

#include "app/kit_reference.h"
#include "game/game_types.h"
#include "platform/core/engine.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace fs = std::filesystem;
using seaside::ReferencePage;
using seaside::Registry;
using seaside::test::CommandTest;
using seaside::test::Outcome;
using seaside::test::readFile;

const fs::path kCommitted = SEASIDE_SOURCE_DIR "/docs/kit";
const char* const kRegenerate =
    "regenerate them in the source tree with: scripts/authoring-files.sh (or build/release/app/seaside docs docs/kit)";

// Registration has to come before the pages are built, since they are drawn from the registry.
// Each test that needs pages calls this itself, so it can run alone or after the others in one
// process.
std::vector<ReferencePage> pages() {
    seaside::registerEveryLayer();
    return seaside::referencePages();
}

TEST(KitReference, CommittedPagesAreCurrent) {
    std::set<std::string> expected;
    for (const ReferencePage& page : pages()) {
        expected.insert(page.file);
        const fs::path file = kCommitted / page.file;
        // A missing page ends the test at once, while a stale one is only noted, so one run names
        // the stale pages together. Comparing inside EXPECT_TRUE keeps the failure to this
        // message; EXPECT_EQ would print both whole texts.
        ASSERT_TRUE(fs::exists(file)) << "docs/kit/" << page.file << " is missing; " << kRegenerate;
        EXPECT_TRUE(readFile(file) == page.text) << "docs/kit/" << page.file << " is stale; " << kRegenerate;
    }
    // The reverse direction: a file left in the folder after its family is gone fails here,
    // because the loop above looks only at pages the registry still produces.
    for (const fs::directory_entry& entry : fs::directory_iterator(kCommitted))
        EXPECT_TRUE(expected.count(entry.path().filename().string()))
            << "docs/kit/" << entry.path().filename().string() << " is no page of the registry; " << kRegenerate;
}

// Every kit family folder has its page, every placeable type a section on its family's page, and
// runtime state none.
TEST(KitReference, EveryFamilyAndTypeHasItsPlace) {
    const std::vector<ReferencePage> all = pages();
    // Returns a pointer into `all`, which therefore has to outlive each use of the result, or null
    // when no page has that file name.
    auto page = [&](const std::string& file) -> const ReferencePage* {
        for (const ReferencePage& p : all)
            if (p.file == file) return &p;
        return nullptr;
    };
    for (const fs::directory_entry& folder : fs::directory_iterator(SEASIDE_SOURCE_DIR "/kit")) {
        const std::string family = folder.path().filename().string();
        // A folder counts as a family only when it holds a source file named after itself: kit/ui
        // needs ui_types.cpp, and then ui.md must exist. Other folders are passed over.
        if (folder.is_directory() && fs::exists(folder.path() / (family + "_types.cpp"))) {
            EXPECT_NE(page(family + ".md"), nullptr) << "no page for the kit family " << family;
        }
    }
    EXPECT_EQ(page("other.md"), nullptr) << "a type registered outside every family";
    for (const seaside::TypeInfo* type : Registry::global().all()) {
        // An asset type is placeable when it has createAsset, a component type when it has
        // createComponent. A type without the factory of its own sort is skipped.
        if (type->isAsset ? !type->createAsset : !type->createComponent) continue;
        const ReferencePage* home = page(type->family + ".md");
        ASSERT_NE(home, nullptr) << type->qualifiedName;
        // The short name serves as heading only if looking it up gives back this very type. When
        // it leads to another type or to none, the page has to use the longer written name.
        const std::string heading =
            Registry::global().find(type->shortName) == type ? type->shortName : Registry::writtenName(*type);
        // The line breaks on both sides make this a match of the whole line, so a longer type name
        // that starts the same way, or a deeper heading, does not count.
        EXPECT_NE(home->text.find("\n## " + heading + "\n"), std::string::npos) << heading << " in " << home->file;
    }
    const std::string& timer = page("ui.md")->text;
    const size_t at = timer.find("\n## UI_AddDisplayTimer\n");
    ASSERT_NE(at, std::string::npos);
    // Cuts out one section, up to the next heading of the same level. The search starts at `at +
    // 1` so that it does not find this heading again. If the section is the last one, find gives
    // npos, and the huge length makes substr run to the end of the page.
    const std::string section = timer.substr(at, timer.find("\n## ", at + 1) - at);
    EXPECT_NE(section.find("| `OnTriggerStartTimer` | no argument |"), std::string::npos) << section;
    EXPECT_NE(section.find("| `targetTime` | number"), std::string::npos) << section;
    EXPECT_EQ(section.find("`timer`"), std::string::npos) << "runtime state is not listed";
    EXPECT_NE(section.find("\"call\": \"UI_AddDisplayTimer.OnTriggerStartTimer\""), std::string::npos) << section;
}

class KitReferenceExamples : public CommandTest {};

// All examples in one build: each component's scene and each asset's file. The files that examples
// name (a sound, a model, a picture) are the sample game's.
TEST_F(KitReferenceExamples, EveryExampleLintsClean) {
    seaside::registerEveryLayer();
    // The sample folders are copied beside the manifest, so the relative paths in the examples
    // resolve inside the test's own folder.
    for (const char* folder : {"sounds", "models", "pictures"})
        fs::copy(fs::path(SEASIDE_SOURCE_DIR "/content") / folder, dir_ / folder, fs::copy_options::recursive);
    std::string scenes;
    int index = 0;
    for (const seaside::ReferenceExample& example : seaside::referenceExamples()) {
        // The running number keeps file names apart even if a type has more than one example, as
        // in 7_SomeType and 8_SomeType.
        const std::string name = std::to_string(index++) + "_" + example.type;
        if (example.isAsset) {
            write("assets/" + name + ".asset.json", example.json);
        } else {
            write("scenes/" + name + ".scene.json", example.json);
            scenes += std::string(scenes.empty() ? "" : ", ") + "\"scenes/" + name + ".scene.json\"";
        }
    }
    // Guards against an empty or shrunken list of examples, with which the lint below would pass
    // without proving much.
    ASSERT_GT(index, 150);
    // Scenes are listed one by one, but assets are covered by naming their folder, which is why
    // the loop collects only scene paths.
    const fs::path manifest = write("build.json", "{ \"format\": 1, \"scenes\": [" + scenes + "], \"assets\": [\"assets/\"] }");
    Outcome lint = run("lint '" + manifest.string() + "'");
    EXPECT_EQ(lint.status, 0) << lint.err;
}

} // namespace
