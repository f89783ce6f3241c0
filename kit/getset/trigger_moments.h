// Trigger moments of the kit's mask components: the editor mask turned into the ascending list of
// selected moments on creation, and the firing rule that turns a moment into at most one call.
#pragma once

#include "platform/core/component.h"

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace seaside::kit {

// Indices 0..memberCount-1 whose bit is set in the mask, ascending; higher bits mean nothing.
std::vector<int32_t> selectedMoments(uint32_t mask, int32_t memberCount);

template <class TimerEvent>
    requires std::is_enum_v<TimerEvent>
std::vector<int32_t> selectedMoments(TimerEvent mask, int32_t memberCount) {
    return selectedMoments(static_cast<uint32_t>(mask), memberCount);
}

// Schedules `action` after `delay` unless a call of it is already pending on the component; a
// pending call is neither restarted nor extended. True when it scheduled.
bool scheduleUnlessPending(Component& component, std::string_view action, float delay);

// The firing rule at moment `moment`: when it is among `selected`, schedule unless pending.
template <class TimerEvent>
void fireMoment(Component& component, const std::vector<int32_t>& selected, TimerEvent moment,
                std::string_view action, float delay) {
    for (int32_t index : selected)
        if (index == static_cast<int32_t>(moment)) scheduleUnlessPending(component, action, delay);
}

} // namespace seaside::kit
