#include "platform/handle.h"

namespace seaside {
namespace {

struct SlotTable {
    std::vector<uint32_t> generations;
    std::vector<uint32_t> freeSlots;
};

// One object, so the generations and the free list live and die together.
SlotTable& table() {
    static SlotTable instance;
    return instance;
}

} // namespace

const std::vector<uint32_t>& LiveSlots::generations() {
    return table().generations;
}

LiveSlots::Id LiveSlots::acquire() {
    SlotTable& t = table();
    if (!t.freeSlots.empty()) {
        uint32_t slot = t.freeSlots.back();
        t.freeSlots.pop_back();
        return {slot, t.generations[slot]};
    }
    t.generations.push_back(1);
    return {static_cast<uint32_t>(t.generations.size() - 1), 1};
}

void LiveSlots::release(Id id) {
    if (!alive(id)) return;
    SlotTable& t = table();
    // Generation 0 means "never set", so skip it on wrap-around.
    uint32_t next = t.generations[id.slot] + 1;
    t.generations[id.slot] = next == 0 ? 1 : next;
    t.freeSlots.push_back(id.slot);
}

} // namespace seaside
