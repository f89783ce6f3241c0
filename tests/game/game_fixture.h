// Fixture of the game tests: an engine with an in-memory preference store and one scene made in
// code, with every game script type registered.
#pragma once

#include "game/game_types.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <gtest/gtest.h>

#include <string>

namespace seaside::game::test {

inline EngineConfig testConfig() {
    EngineConfig config;
    config.memoryPrefs = true;
    return config;
}

class GameTest : public testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    GameTest() {
        Log::setQuiet(true);
        registerGameTypes();
    }

    // A live object at the given place.
    SceneObject& place(const std::string& name, const Vector3& position, float heading = 0.0f) {
        SceneObject& object = engine.createObject(name, &scene);
        object.transform().setPosition(position);
        object.transform().setEulerAngles({0.0f, heading, 0.0f});
        return object;
    }

    // A dormant object holding a T: set the component up, then wake() it.
    template <class T> T& build(const std::string& name) {
        return engine.createDormant(name, &scene).addComponent<T>();
    }
    void wake(Component& component) { engine.wake(component.object()); }

    Engine engine{testConfig()};
    Scene& scene = engine.createScene("GameTest");
};

} // namespace seaside::game::test
