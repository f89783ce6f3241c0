// Animator: the animation state machine stand-in. Trigger parameters are set and reset by name
// and every call is written to the engine's animation record, which tests and the run report read.
#pragma once

#include "platform/core/component.h"
#include "platform/core/recent_entries.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace seaside {

struct Time;

// Every trigger call of every animator, in call order. It keeps the last `capacity()` calls and
// counts them all, so a trigger set on every frame of a long run cannot use up memory.
class AnimationRecord {
public:
    struct Entry {
        int64_t frame = 0;
        std::string object;
        std::string trigger;
        bool set = true; // false: reset
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    explicit AnimationRecord(const Time& time) : time_(&time) {}

    void add(std::string_view object, std::string_view trigger, bool set);
    const RecentEntries<Entry>& entries() const { return entries_; }
    // Calls made, and those no longer kept.
    int64_t total() const { return entries_.total(); }
    int64_t dropped() const { return entries_.dropped(); }
    size_t capacity() const { return entries_.capacity(); }
    // Lowering it forgets the oldest calls beyond it.
    void setCapacity(size_t capacity) { entries_.setCapacity(capacity); }
    void clear() { entries_.clear(); }

private:
    const Time* time_;
    RecentEntries<Entry> entries_;
};

// No states or transitions run headless: a trigger stays set until it is reset, where a state
// machine would consume it by taking a transition.
class Animator final : public Component {
public:
    // Calls are recorded whether the animator is enabled or not, since the caller made them; the
    // record entry does not tell them apart, `enabled()` does.
    // Entry points too, so response lists can fire them.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool isTriggerSet(std::string_view name) const;
    // Set triggers in the order they were first set.
    const std::vector<std::string>& setTriggers() const { return setTriggers_; }

    static void reflect(TypeBuilder<Animator>& type);

private:
    std::vector<std::string> setTriggers_;
};

} // namespace seaside
