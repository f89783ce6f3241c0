// Test support for the engine core: an ordered trace of what components saw, a fixture with a
// quiet log capture and a fresh engine, and a probe component that traces every lifecycle moment.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace seaside::test {

inline std::vector<std::string>& trace() {
    static std::vector<std::string> events;
    return events;
}

inline void note(std::string event) {
    trace().push_back(std::move(event));
}

// The trace since the last call, cleared.
inline std::vector<std::string> takeTrace() {
    std::vector<std::string> events;
    events.swap(trace());
    return events;
}

using Events = std::vector<std::string>;

class EngineTest : public ::testing::Test {
public:
    EngineTest() {
        trace().clear();
        Log::setQuiet(true);
    }
    ~EngineTest() override { Log::setQuiet(false); }

    // Declared first: it outlives the engine and so also sees what destruction logs.
    LogCapture log;
    Engine engine{EngineConfig{.memoryPrefs = true}};
};

// Traces "<object>.<moment>" for every moment except the per-frame ones, which only count.
class Probe : public Component {
public:
    void onCreate() override { note(object().name() + ".create"); }
    void onActivate() override { note(object().name() + ".activate"); }
    void onDeactivate() override { note(object().name() + ".deactivate"); }
    void onFirstFrame() override { note(object().name() + ".first"); }
    void onDestroy() override { note(object().name() + ".destroy"); }
    static void reflect(TypeBuilder<Probe>& type) { type.name("Test.Probe"); }
};

// Traces "<object>.frame" each frame as well.
class FrameProbe : public Probe {
public:
    void onFrame() override { note(object().name() + ".frame"); }
    static void reflect(TypeBuilder<FrameProbe>& type) { type.name("Test.FrameProbe"); }
};

} // namespace seaside::test
