// Fixture of the kit tests: an engine with an in-memory preference store and one scene, objects
// built dormant so their components are set up before any hook runs, and a probe component that
// records when response lists reach it.
#pragma once

#include "kit/kit_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/reflect/platform_types.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace seaside::kit::test {

// The names of registry entries (fields, entry points, actions), in order.
template <class Items> std::vector<std::string> namesOf(const Items& items) {
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item.name);
    return names;
}

// How a kit type shows itself to scenes and the editor: its names, fields in declaration order,
// entry points and scheduled calls, and a hint on every field.
struct TypeShape {
    const TypeInfo& (*type)();
    const char* qualifiedName;
    std::vector<std::string> fields;
    std::vector<std::string> entryPoints;
    std::vector<std::string> actions;
};

inline void expectShape(const TypeShape& shape, std::string_view menuFolder) {
    SCOPED_TRACE(shape.qualifiedName);
    const TypeInfo& type = shape.type();
    EXPECT_EQ(type.qualifiedName, shape.qualifiedName);
    EXPECT_EQ(Registry::global().find(shape.qualifiedName), &type);
    EXPECT_EQ(type.menuPath, std::string(menuFolder) + type.shortName);
    EXPECT_EQ(namesOf(type.fields), shape.fields);
    EXPECT_EQ(namesOf(type.entryPoints), shape.entryPoints);
    EXPECT_EQ(namesOf(type.actions), shape.actions);
    for (const FieldInfo& field : type.fields)
        EXPECT_EQ(field.hint.rfind("HINT: ", 0), 0u) << field.name;
    EXPECT_TRUE(type.cloneComponent);
}

// Records every call of its entry points with the game time of the call.
class Probe : public Component {
public:
    std::vector<double> times;
    std::vector<int32_t> marks;

    void OnTriggerCount() { times.push_back(engine().time().time); }
    void OnTriggerMark(int32_t mark) {
        marks.push_back(mark);
        OnTriggerCount();
    }
    int count() const { return static_cast<int>(times.size()); }

    static void reflect(TypeBuilder<Probe>& type) {
        type.name("KitTest.Probe");
        type.entry("OnTriggerCount", &Probe::OnTriggerCount);
        type.entry("OnTriggerMark", &Probe::OnTriggerMark);
    }
};

inline EngineConfig testConfig() {
    EngineConfig config;
    config.memoryPrefs = true;
    return config;
}

class KitTest : public testing::Test {
protected:
    // Headless frames last 1/60 s, so a scheduled call runs within one frame after it is due.
    static constexpr double kFrame = 1.0 / 60.0;

    KitTest() {
        Log::setQuiet(true);
        registerPlatformTypes();
        registerKitTypes();
    }

    // One frame after each pointer event, given to the input and the interface alike.
    void press(Vector2 at) {
        engine.input().pointerDown(at);
        engine.ui().pointerDown(at);
        engine.frame();
    }
    void move(Vector2 to) {
        engine.input().pointerMove(to);
        engine.ui().pointerMove(to);
        engine.frame();
    }
    void release(Vector2 at) {
        engine.input().pointerUp(at);
        engine.ui().pointerUp(at);
        engine.frame();
    }

    // A dormant object holding a T: set the component up, then wake() it.
    template <class T> T& build(const std::string& name) {
        return engine.createDormant(name, &scene).addComponent<T>();
    }
    Component& build(const std::string& typeName, const std::string& objectName) {
        const TypeInfo* type = Registry::global().find(typeName);
        EXPECT_NE(type, nullptr) << typeName;
        return engine.createDormant(objectName, &scene).addComponent(*type);
    }
    void wake(Component& component) { engine.wake(component.object()); }

    // Adds a call of the probe to a response list.
    void callProbe(ResponseList& list) { ASSERT_TRUE(list.add(probe, "OnTriggerCount")); }
    void callProbe(ResponseList& list, int32_t mark) { ASSERT_TRUE(list.add(probe, "OnTriggerMark", mark)); }

    double now() const { return engine.time().time; }
    // Game time runs at one second per real second here (time scale 1).
    void run(double seconds) { engine.runSeconds(static_cast<float>(seconds)); }

    // `at` happened `delay` after `from`, within the frame the call fell due in.
    static void expectDueAt(double at, double from, double delay) {
        EXPECT_GE(at, from + delay - 1e-6);
        EXPECT_LT(at, from + delay + kFrame + 1e-6);
    }

    Engine engine{testConfig()};
    Scene& scene = engine.createScene("KitTest");
    Probe& probe = engine.createObject("Probe", &scene).addComponent<Probe>();
};

} // namespace seaside::kit::test
