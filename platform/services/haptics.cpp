/*
 * Checks haptic requests, records them with the current frame and turns them into rumble strength
 * and length. Pulses, vibrator calls and plugin feedback each keep their own history, but all
 * three send to the one backend that Haptics owns. The vibrator and the plugin hold a pointer to
 * it, so a backend attached or detached later takes effect for them at once. Recording comes
 * before the rumble and happens without a backend too.
 */
#include "platform/services/haptics.h"

#include "platform/core/log.h"
#include "platform/core/time.h"

#include <algorithm>
#include <fmt/format.h>
#include <numeric>

namespace seaside {
namespace {

// Closest gamepad feel of each kind: strength 0..1 and milliseconds.
constexpr Rumble kRumbles[] = {
    {0.0f, 0},   // none
    {0.35f, 15}, // light
    {0.6f, 25},  // medium
    {1.0f, 40},  // heavy
    {0.9f, 10},  // rigid: short and hard
    {0.4f, 40},  // soft: long and gentle
    {0.25f, 8},  // selection: a tick
    {0.7f, 60},  // success
    {0.8f, 80},  // warning
    {1.0f, 100}, // failure
};
// Rows are looked up by the kind's number; this checks how many there are, not their order.
static_assert(std::size(kRumbles) == kHapticKindCount);

// The plugin's calls feel like the package's nearest kinds.
constexpr HapticKind kFeedbackFeel[] = {HapticKind::Selection, HapticKind::Failure, HapticKind::Success,
                                        HapticKind::Heavy,     HapticKind::Warning, HapticKind::Selection,
                                        HapticKind::Light,     HapticKind::Medium,  HapticKind::Heavy};
static_assert(std::size(kFeedbackFeel) == kHapticFeedbackCount);

bool isKind(HapticKind kind) {
    // The unsigned cast turns a negative value into a huge one, so a single comparison rejects
    // both sides of the range.
    return static_cast<uint32_t>(kind) < kHapticKindCount;
}

} // namespace

const char* hapticKindName(HapticKind kind) {
    return isKind(kind) ? kHapticKindNames[static_cast<size_t>(kind)] : "unknown";
}

// The match is exact and case-sensitive. "unknown", which hapticKindName gives for bad values,
// finds no kind here.
std::optional<HapticKind> hapticKindFromName(std::string_view name) {
    for (size_t i = 0; i < kHapticKindCount; ++i)
        if (name == kHapticKindNames[i]) return static_cast<HapticKind>(i);
    return std::nullopt;
}

// ---- Vibrator -----------------------------------------------------------------------------------

void Vibrator::record(Call call) {
    call.frame = time_->frameCount;
    calls_.push(std::move(call));
}

void Vibrator::vibrate(int64_t milliseconds) {
    if (milliseconds < 0) {
        Log::error(
            fmt::format("Vibrator: vibrate for {} ms refused, a duration cannot be negative", milliseconds));
        return;
    }
    record({.kind = Call::Kind::Vibrate, .milliseconds = milliseconds});
    // The pointed-to backend may be empty, and calling an empty std::function throws.
    if (*rumble_) (*rumble_)({1.0f, milliseconds});
}

void Vibrator::vibrate(const std::vector<int64_t>& pattern, int32_t repeat) {
    if (std::any_of(pattern.begin(), pattern.end(), [](int64_t ms) { return ms < 0; })) {
        Log::error("Vibrator: pattern refused, a duration cannot be negative");
        return;
    }
    // The size is cast to signed because -1 compared with an unsigned size would become huge and
    // be refused. An empty pattern accepts only -1.
    if (repeat < -1 || repeat >= static_cast<int32_t>(pattern.size())) {
        Log::error(
            fmt::format("Vibrator: pattern refused, repeat index {} is outside its {} durations (-1: once)",
                        repeat, pattern.size()));
        return;
    }
    record({.kind = Call::Kind::Pattern, .pattern = pattern, .repeat = repeat});
    // Odd entries are the vibrating ones.
    int64_t on = 0;
    // The pauses are dropped and the rest is sent as one block: {0, 100, 50, 200} gives 300 ms at
    // full strength. A pattern with no vibrating time is recorded but sends nothing.
    for (size_t i = 1; i < pattern.size(); i += 2)
        on += pattern[i];
    if (*rumble_ && on > 0) (*rumble_)({1.0f, on});
}

void Vibrator::cancel() {
    record({.kind = Call::Kind::Cancel});
    if (*rumble_) (*rumble_)({});
}

// ---- Plugin -------------------------------------------------------------------------------------

void HapticPlugin::feedback(HapticFeedback kind) {
    const auto index = static_cast<uint32_t>(kind);
    // While switched off, calls are neither counted nor recorded.
    if (!enabled_ || index >= kHapticFeedbackCount) return;
    ++counts_[index];
    calls_.push({time_->frameCount, kind});
    // Two lookups give the feel: Vibrate maps to Heavy, which rumbles at 1.0 for 40 ms.
    if (*rumble_) (*rumble_)(Haptics::rumbleOf(kFeedbackFeel[index]));
}

int64_t HapticPlugin::count(HapticFeedback kind) const {
    const auto index = static_cast<uint32_t>(kind);
    return index < kHapticFeedbackCount ? counts_[index] : 0;
}

void HapticPlugin::clear() {
    calls_.clear();
    counts_.fill(0);
}

// ---- Haptics ------------------------------------------------------------------------------------

void Haptics::play(HapticKind kind, const HapticOptions& options) {
    if (kind == HapticKind::None || !isKind(kind)) return;
    // Counts keep growing after old pulses leave the bounded history, so they can exceed what it
    // holds.
    ++counts_[static_cast<size_t>(kind)];
    pulses_.push({time_->frameCount, kind, options});
    if (rumble_ && options.controllerRumble) rumble_(rumbleOf(kind));
}

int64_t Haptics::count(HapticKind kind) const {
    return isKind(kind) ? counts_[static_cast<size_t>(kind)] : 0;
}

int64_t Haptics::total() const {
    // The int64_t start value sets the type of the sum; a plain 0 would add up in int. Vibrator
    // and plugin calls are not included.
    return std::accumulate(counts_.begin(), counts_.end(), int64_t{0});
}

Rumble Haptics::rumbleOf(HapticKind kind) {
    return isKind(kind) ? kRumbles[static_cast<size_t>(kind)] : Rumble{};
}

// The rumble backend stays attached.
void Haptics::clear() {
    pulses_.clear();
    counts_.fill(0);
    vibrator_.clear();
    plugin_.clear();
}

} // namespace seaside
