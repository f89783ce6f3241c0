// Fixture of the game tests: an engine with an in-memory preference store and one scene made in
// code, with every game script type registered.
#pragma once

#include "game/game_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace seaside::game::test {

inline constexpr float kTolerance = 1e-4f;

inline void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same rotation, whichever sign the quaternions carry.
inline void expectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    EXPECT_NEAR(std::abs(dot), 1.0f, kTolerance);
}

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
        registerEveryLayer();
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
