/*
 * Keeps each animator's set triggers as a list of distinct names and logs each set and reset,
 * stamped with the current frame, in the record shared through the engine.
 */
#include "platform/services/animator.h"

#include "platform/core/engine.h"

#include <algorithm>

namespace seaside {

void AnimationRecord::add(std::string_view object, std::string_view trigger, bool set) {
    entries_.push({time_->frameCount, std::string(object), std::string(trigger), set});
}

void Animator::SetTrigger(const std::string& name) {
    // Setting a trigger twice keeps its first place in the list, while the call below is still
    // recorded both times.
    if (!isTriggerSet(name)) setTriggers_.emplace_back(name);
    engine().animations().add(object().name(), name, true);
}

void Animator::ResetTrigger(const std::string& name) {
    std::erase(setTriggers_, name);
    engine().animations().add(object().name(), name, false);
}

bool Animator::isTriggerSet(std::string_view name) const {
    return std::find(setTriggers_.begin(), setTriggers_.end(), name) != setTriggers_.end();
}

void Animator::reflect(TypeBuilder<Animator>& type) {
    type.name("Seaside.Animation.Animator");
    type.entry("SetTrigger", &Animator::SetTrigger);
    type.entry("ResetTrigger", &Animator::ResetTrigger);
}

} // namespace seaside
