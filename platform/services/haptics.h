// Haptics: impact pulses by kind and the phone's vibrator, both recorded (tests, the run report)
// and passed to a rumble backend when one is attached (a gamepad in the window player).
#pragma once

#include "platform/core/recent_entries.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace seaside {

struct Time;

// `None` is the no-effect kind: playing it does nothing.
enum class HapticKind : int32_t {
    None,
    Light,
    Medium,
    Heavy,
    Rigid,
    Soft,
    Selection,
    Success,
    Warning,
    Failure
};
inline constexpr const char* kHapticKindNames[] = {"none", "light",     "medium",  "heavy",   "rigid",
                                                   "soft", "selection", "success", "warning", "failure"};
static_assert(std::size(kHapticKindNames) == static_cast<size_t>(HapticKind::Failure) + 1);
constexpr size_t kHapticKindCount = std::size(kHapticKindNames);

// Lower-case name; "unknown" for a value outside the kinds.
const char* hapticKindName(HapticKind kind);
std::optional<HapticKind> hapticKindFromName(std::string_view name);

// A rumble request: motor strength 0..1 for a duration; strength 0 and 0 ms stops the motor.
struct Rumble {
    float strength = 0;
    int64_t milliseconds = 0;
    friend bool operator==(const Rumble&, const Rumble&) = default;
};
using RumbleBackend = std::function<void(const Rumble&)>;

// How the haptics package plays an impact: whether a device without haptics falls back to a plain
// vibration, whether a gamepad rumbles along (the backend), and which gamepad (-1: any).
struct HapticOptions {
    bool fallbackToVibration = true;
    bool controllerRumble = true;
    int32_t controller = -1;
    friend bool operator==(const HapticOptions&, const HapticOptions&) = default;
};

struct HapticPulse {
    int64_t frame = 0;
    HapticKind kind = HapticKind::None;
    HapticOptions options;
};

// The second haptic back end, a plugin of feedback calls behind one global on switch.
enum class HapticFeedback : int32_t {
    Default,
    Failure,
    Success,
    Vibrate, // a plain vibration
    Warning,
    Selection,
    LightImpact,
    MediumImpact,
    HeavyImpact
};
inline constexpr const char* kHapticFeedbackNames[] = {"default",   "failure",      "success",
                                                       "vibrate",   "warning",      "selection",
                                                       "lightImpact", "mediumImpact", "heavyImpact"};
static_assert(std::size(kHapticFeedbackNames) == static_cast<size_t>(HapticFeedback::HeavyImpact) + 1);
constexpr size_t kHapticFeedbackCount = std::size(kHapticFeedbackNames);

class HapticPlugin {
public:
    struct Call {
        int64_t frame = 0;
        HapticFeedback feedback = HapticFeedback::Default;
    };

    HapticPlugin(const Time& time, const RumbleBackend& rumble) : time_(&time), rumble_(&rumble) {}
    HapticPlugin(const HapticPlugin&) = delete;
    HapticPlugin& operator=(const HapticPlugin&) = delete;

    // The global switch: off (as the plugin starts), feedback calls do nothing.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Recorded and rumbled while enabled; a value outside the kinds does nothing.
    void feedback(HapticFeedback kind);
    int64_t count(HapticFeedback kind) const;
    // The last `kRecentEntries` calls in order, with the number no longer kept.
    const RecentEntries<Call>& calls() const { return calls_; }
    void clear();

private:
    const Time* time_;
    const RumbleBackend* rumble_;
    bool enabled_ = false;
    RecentEntries<Call> calls_;
    std::array<int64_t, kHapticFeedbackCount> counts_{};
};

// The phone's vibrator service stand-in: vibrate for a duration or a pattern, cancel.
class Vibrator {
public:
    struct Call {
        enum class Kind { Vibrate, Pattern, Cancel };
        int64_t frame = 0;
        Kind kind = Kind::Vibrate;
        int64_t milliseconds = 0;     // Vibrate
        std::vector<int64_t> pattern; // Pattern: off, on, off, on, ... in milliseconds
        int32_t repeat = -1;          // Pattern: index to repeat from; -1 plays it once
    };

    Vibrator(const Time& time, const RumbleBackend& rumble) : time_(&time), rumble_(&rumble) {}
    Vibrator(const Vibrator&) = delete;
    Vibrator& operator=(const Vibrator&) = delete;

    // A negative duration logs an error and does nothing.
    void vibrate(int64_t milliseconds);
    // A negative duration, or a repeat index other than -1 or one inside the pattern, logs an
    // error and does nothing. The rumble backend plays the pattern's vibrating time once.
    void vibrate(const std::vector<int64_t>& pattern, int32_t repeat);
    void cancel();
    // Every device this runs on answers as having a vibrator.
    bool hasVibrator() const { return true; }

    // The last `kRecentEntries` calls in order, with the number no longer kept.
    const RecentEntries<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    void record(Call call);

    const Time* time_;
    const RumbleBackend* rumble_;
    RecentEntries<Call> calls_;
};

class Haptics {
public:
    explicit Haptics(const Time& time) : time_(&time), vibrator_(time, rumble_), plugin_(time, rumble_) {}
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Records and counts the pulse and sends its rumble to the backend unless the options say no
    // controller rumble; `None`, or a value outside the kinds, does nothing. This device has
    // haptics, so the vibration fallback is never taken; it is recorded with the pulse.
    void play(HapticKind kind, const HapticOptions& options = {});

    int64_t count(HapticKind kind) const;
    int64_t total() const;
    // The last `kRecentEntries` pulses in order, with the number no longer kept.
    const RecentEntries<HapticPulse>& pulses() const { return pulses_; }

    // The strength and length a pulse of the kind rumbles with.
    static Rumble rumbleOf(HapticKind kind);
    // Receives every pulse's and vibrator call's rumble from now on; empty detaches.
    void setRumbleBackend(RumbleBackend backend) { rumble_ = std::move(backend); }

    Vibrator& vibrator() { return vibrator_; }
    const Vibrator& vibrator() const { return vibrator_; }
    HapticPlugin& plugin() { return plugin_; }
    const HapticPlugin& plugin() const { return plugin_; }

    // Forgets pulses, counts, vibrator and plugin calls (the plugin's switch stays).
    void clear();

private:
    const Time* time_;
    RumbleBackend rumble_;
    RecentEntries<HapticPulse> pulses_;
    std::array<int64_t, kHapticKindCount> counts_{};
    Vibrator vibrator_;
    HapticPlugin plugin_;
};

} // namespace seaside
