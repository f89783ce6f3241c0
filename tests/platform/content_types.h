// Test-only types of the content tests: a component with a field of every value kind and an entry
// point of every argument kind, the data assets its fields and calls name, and a temporary content
// root to write a build into.
#pragma once

#include "platform/core/engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace seaside::test {

// The values run 0, 1, 2 without a gap and kModeNames lists them in the same order, so a mode
// added here needs its name added at the same position.
enum class CtMode : int32_t { Idle, Run, Jump };
constexpr const char* kModeNames[] = {"Idle", "Run", "Jump"};
// There are no enumerators because the moments field is registered with mask(): its value is a
// combination of the names below, not one choice among them.
enum class CtMoments : int32_t {};
constexpr const char* kMomentNames[] = {"OnCreate", "OnActivate", "OnFirstFrame"};

// Both Reference fields and the counter field of CtGadget name this asset type. Value is an
// int32_t, so amount matches it exactly while scale pairs it with a float. Reset leaves changes as
// it was.
struct CtCounter : DataAsset {
    int32_t Value = 0;
    int32_t changes = 0;
    void Reset() { Value = 0; }
    static void reflect(TypeBuilder<CtCounter>& t) {
        t.name("ContentTest.CtCounter");
        t.field("Value", &CtCounter::Value).hint("HINT: The count!");
        t.field("changes", &CtCounter::changes).runtimeOnly();
        t.entry("Reset", &CtCounter::Reset);
    }
};

// The tally lets a test tell one call of TriggerEvent from two. It is not registered in reflect,
// so it can be read only from C++.
struct CtSignal : DataAsset {
    int raised = 0;
    void TriggerEvent() { ++raised; }
    static void reflect(TypeBuilder<CtSignal>& t) {
        t.name("ContentTest.CtSignal");
        t.entry("TriggerEvent", &CtSignal::TriggerEvent);
    }
};

struct CtMarker : Component {
    static void reflect(TypeBuilder<CtMarker>& t) { t.name("ContentTest.CtMarker"); }
};

struct CtGadget : Component {
    bool flag = false;
    int32_t count = 0;
    float speed = 1;
    std::string label;
    Vector2 size;
    Vector3 offset;
    Color tint;
    CtMode mode = CtMode::Idle;
    CtMoments moments{};
    LayerMask layers;
    CtCounter* counter = nullptr;
    Ref<SceneObject> target;
    Ref<CtGadget> partner;
    ResponseList onFire;
    Reference<int32_t, CtCounter> amount;
    Reference<float, CtCounter> scale;
    std::vector<float> weights;
    std::vector<Ref<SceneObject>> items;
    Ref<SceneObject> prefab;
    std::vector<int32_t> seen;
    // Left out of reflect, unlike the fields above, so just the C++ side of a test sees it.
    int fired = 0;

    void OnTriggerFire() { ++fired; }
    void OnTriggerSetFlag(bool value) { flag = value; }
    void OnTriggerAdd(int32_t n) { count += n; }
    // Multiplies the current speed, which starts at 1, so the first call leaves exactly the factor
    // passed. A start of 0 would hide whether the argument arrived.
    void OnTriggerScale(float factor) { speed *= factor; }
    void OnTriggerRename(std::string text) { label = std::move(text); }
    void OnTriggerAim(SceneObject* object) { target = object; }
    // Replaces the whole list, so whatever seen held before is gone and a lone 41 shows that this
    // hook ran.
    void onCreate() override { seen = {41}; }

    static void reflect(TypeBuilder<CtGadget>& t) {
        t.name("ContentTest.CtGadget").menu("_Test/Gadgets/CtGadget");
        t.field("flag", &CtGadget::flag).hint("HINT: A switch!");
        t.field("count", &CtGadget::count).range(0, 100);
        t.field("speed", &CtGadget::speed);
        t.field("label", &CtGadget::label);
        t.field("size", &CtGadget::size);
        t.field("offset", &CtGadget::offset);
        t.field("tint", &CtGadget::tint);
        t.field("mode", &CtGadget::mode).enumNames(kModeNames);
        t.field("moments", &CtGadget::moments).enumNames(kMomentNames).mask();
        t.field("layers", &CtGadget::layers);
        t.field("counter", &CtGadget::counter);
        t.field("target", &CtGadget::target);
        t.field("partner", &CtGadget::partner);
        t.field("onFire", &CtGadget::onFire);
        t.field("amount", &CtGadget::amount);
        t.field("scale", &CtGadget::scale);
        t.field("weights", &CtGadget::weights);
        t.field("items", &CtGadget::items);
        t.field("prefab", &CtGadget::prefab);
        t.field("seen", &CtGadget::seen).hint("HINT: Filled on creation!").runtimeOnly();
        t.entry("OnTriggerFire", &CtGadget::OnTriggerFire);
        t.entry("OnTriggerSetFlag", &CtGadget::OnTriggerSetFlag);
        t.entry("OnTriggerAdd", &CtGadget::OnTriggerAdd);
        t.entry("OnTriggerScale", &CtGadget::OnTriggerScale);
        t.entry("OnTriggerRename", &CtGadget::OnTriggerRename);
        t.entry("OnTriggerAim", &CtGadget::OnTriggerAim);
    }
};

// A content root of its own per test, removed after it, with the types above registered.
class ContentRootTest : public testing::Test {
protected:
    // The results of typeOf are dropped because the calls are made for the registration alone.
    void SetUp() override {
        Registry::typeOf<CtCounter>();
        Registry::typeOf<CtSignal>();
        Registry::typeOf<CtMarker>();
        Registry::typeOf<CtGadget>();
        std::string pattern = (std::filesystem::temp_directory_path() / "seaside_content_XXXXXX").string();
        // mkdtemp writes the generated name over the six X characters in place, so root_ may be
        // taken from pattern only after this call. On failure the assertion leaves SetUp early and
        // the test body does not run.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // The path must be relative, since operator/ drops root_ when its right side is absolute.
    // Parent directories come first because ofstream creates none. An existing file is replaced,
    // and the temporary stream closes at the end of its statement, so the text can be read back on
    // return.
    void write(const std::filesystem::path& relative, std::string_view text) {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }

    std::filesystem::path root_;
};

} // namespace seaside::test
