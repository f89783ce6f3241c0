// Time as the game sees it. Scaled values stretch with the time scale; unscaled ones do not.
#pragma once

#include <cstdint>

namespace seaside {

struct LocalDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct Time {
    float deltaTime = 0;          // scaled length of this frame
    float unscaledDeltaTime = 0;  // real length of this frame
    float fixedDeltaTime = 0.02f; // physics step length, scaled
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // frames longer than this are cut, so physics catches up
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;
    double sceneLoadTime = 0;     // `time` when the last single scene load finished
    int64_t frameCount = 0;
    int targetFrameRate = 60;     // headless frames last 1 / targetFrameRate real seconds
    bool inPhysicsStep = false;

    float timeSinceLevelLoad() const { return static_cast<float>(time - sceneLoadTime); }
    // The frame length a headless run uses.
    float headlessFrameDelta() const { return 1.0f / static_cast<float>(targetFrameRate > 0 ? targetFrameRate : 60); }
};

// The local date and time of the machine, or a fixed one for reproducible runs.
LocalDateTime localDateTimeNow();

} // namespace seaside
