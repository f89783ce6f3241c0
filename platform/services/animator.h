// Animator: the animation state machine stand-in. Trigger parameters are set and reset by name
// and every call is written to the engine's animation record, which tests and the run report read.
#pragma once

#include "platform/core/component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace seaside {

struct Time;

// Every trigger call of every animator, in call order. It keeps the first `capacity()` calls and
// counts the rest, so a trigger set on every frame of a long run cannot use up memory.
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
    const std::vector<Entry>& entries() const { return entries_; }
    // Calls made after the record was full.
    int64_t dropped() const { return dropped_; }
    size_t capacity() const { return capacity_; }
    // Lowering it below the entries kept drops none of them; it only stops new ones.
    void setCapacity(size_t capacity) { capacity_ = capacity; }
    void clear();

    static constexpr size_t kDefaultCapacity = 100000;

private:
    const Time* time_;
    std::vector<Entry> entries_;
    int64_t dropped_ = 0;
    size_t capacity_ = kDefaultCapacity;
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
