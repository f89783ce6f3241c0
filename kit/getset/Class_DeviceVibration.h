// Static calls on the phone's vibrator service: vibrate for a default length, a duration or a
// pattern, cancel. No kit component calls it; game code passes the running engine, whose
// vibrator bridge stands for the device's service.
#pragma once

#include <cstdint>
#include <vector>

namespace seaside {
class Engine;
} // namespace seaside

namespace seaside::kit {

class Class_DeviceVibration {
public:
    Class_DeviceVibration() = delete;

    // The service's own short buzz, for the call without a duration.
    static constexpr int64_t kDefaultMilliseconds = 400;

    static void Vibrate(Engine& engine);
    static void Vibrate(Engine& engine, int64_t milliseconds);
    // Off, on, off, on, ... in milliseconds; repeat is the index to loop from, -1 plays it once.
    static void Vibrate(Engine& engine, const std::vector<int64_t>& pattern, int32_t repeat);
    // Every device answers as having one; it is not asked.
    static bool HasVibrator() { return true; }
    static void Cancel(Engine& engine);
};

} // namespace seaside::kit
