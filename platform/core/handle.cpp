/*
 * Hands out slots, reusing released ones before growing the table.
 */
#include "platform/core/handle.h"

namespace seaside {

LiveSlots::Id LiveSlots::acquire() {
    if (!freeSlots_.empty()) {
        uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return {slot, generations_[slot]};
    }
    generations_.push_back(1);
    return {static_cast<uint32_t>(generations_.size() - 1), 1};
}

void LiveSlots::release(Id id) {
    // A repeated release stops here; otherwise the slot would be listed free twice and go to two
    // owners.
    if (!alive(id)) return;
    // Generation 0 means "never set", so skip it on wrap-around.
    uint32_t next = generations_[id.slot] + 1;
    generations_[id.slot] = next == 0 ? 1 : next;
    freeSlots_.push_back(id.slot);
}

} // namespace seaside
