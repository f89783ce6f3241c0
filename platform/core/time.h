// Time as the game sees it. Scaled values stretch with the time scale; unscaled ones do not.
// Components set timeScale, fixedDeltaTime, maximumDeltaTime and targetFrameRate; the engine
// writes the rest each frame.
#pragma once

#include <cstdint>

namespace seaside {

struct LocalDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Inside physics-step hooks `time` is the step's own time (fixedTime) and `deltaTime` the step
// length; everywhere else they are the frame's.
struct Time {
    float deltaTime = 0;                  // scaled length of this frame (of the step, in a physics step)
    float unscaledDeltaTime = 0;          // real length of this frame
    float fixedDeltaTime = 0.02f;         // physics step length, scaled
    float timeScale = 1;                  // 0 stops scaled time; below 0 counts as 0
    float maximumDeltaTime = 1.0f / 3.0f; // longer real frames count as this long, so physics catches up
    double time = 0;                      // scaled seconds since start, at the end of this frame
    double unscaledTime = 0;              // real seconds since start, at the end of this frame
    double fixedTime = 0;                 // scaled time of the latest physics step
    double sceneLoadTime = 0;             // `time` when the last single scene load finished
    int64_t frameCount = 0;               // frames begun, this one included
    int targetFrameRate = 60;             // headless frames last 1 / targetFrameRate real seconds
    bool inPhysicsStep = false;

    float timeSinceLevelLoad() const { return static_cast<float>(time - sceneLoadTime); }
    // The frame length a headless run uses; 60 frames a second when no positive rate is set.
    float headlessFrameDelta() const {
        return 1.0f / static_cast<float>(targetFrameRate > 0 ? targetFrameRate : 60);
    }
};

// The local date and time of the machine.
LocalDateTime localDateTimeNow();

} // namespace seaside
