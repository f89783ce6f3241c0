#include "platform/handle.h"

namespace seaside {
namespace {
std::vector<uint32_t> freeSlots;
}

std::vector<uint32_t>& LiveSlots::generations() {
    static std::vector<uint32_t> table;
    return table;
}

LiveSlots::Id LiveSlots::acquire() {
    auto& table = generations();
    if (!freeSlots.empty()) {
        uint32_t slot = freeSlots.back();
        freeSlots.pop_back();
        return {slot, table[slot]};
    }
    table.push_back(1);
    return {static_cast<uint32_t>(table.size() - 1), 1};
}

void LiveSlots::release(Id id) {
    auto& table = generations();
    if (!alive(id)) return;
    // Generation 0 means "never set", so skip it on wrap-around.
    uint32_t next = table[id.slot] + 1;
    table[id.slot] = next == 0 ? 1 : next;
    freeSlots.push_back(id.slot);
}

} // namespace seaside
