/*
 * Passes each static call to the vibrator reached through the caller's engine, with length,
 * pattern and repeat index handed on as given; no state is kept between calls.
 */
#include "kit/getset/Class_DeviceVibration.h"

#include "platform/core/engine.h"
#include "platform/services/haptics.h"

namespace seaside::kit {

// Without a duration the call sends 400 milliseconds.
void Class_DeviceVibration::Vibrate(Engine& engine) { engine.haptics().vibrator().vibrate(kDefaultMilliseconds); }

void Class_DeviceVibration::Vibrate(Engine& engine, int64_t milliseconds) {
    engine.haptics().vibrator().vibrate(milliseconds);
}

void Class_DeviceVibration::Vibrate(Engine& engine, const std::vector<int64_t>& pattern, int32_t repeat) {
    engine.haptics().vibrator().vibrate(pattern, repeat);
}

void Class_DeviceVibration::Cancel(Engine& engine) { engine.haptics().vibrator().cancel(); }

} // namespace seaside::kit
