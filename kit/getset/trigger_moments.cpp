/*
 * Turns a bit mask into indices and keeps a delayed call from being queued twice.
 */
#include "kit/getset/trigger_moments.h"

namespace seaside::kit {

std::vector<int32_t> selectedMoments(uint32_t mask, int32_t memberCount) {
    std::vector<int32_t> selected;
    // Stopping at 32 keeps the shift within the mask's width. Mask 5 with memberCount 3 gives 0
    // and 2.
    for (int32_t i = 0; i < memberCount && i < 32; ++i)
        if ((mask >> i) & 1u) selected.push_back(i);
    return selected;
}

bool scheduleUnlessPending(Component& component, std::string_view action, float delay) {
    const MethodId id = methodId(action);
    if (component.isPending(id)) return false;
    component.schedule(id, delay);
    return true;
}

} // namespace seaside::kit
