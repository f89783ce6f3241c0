#include "kit/getset/G_AddSetLayaring.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddSetLayaring::onCreate() {
    object().setLayer(GetSelectedLayerIndex(static_cast<int32_t>(selectLayer.bits)));
}

// Layer 31 makes the value negative, so it lands on 31 with the empty mask.
int32_t G_AddSetLayaring::GetSelectedLayerIndex(int32_t mask) {
    if (mask <= 0) return 31;
    int32_t layer = 0;
    while (mask > 1) {
        mask /= 2;
        ++layer;
    }
    return layer;
}

void G_AddSetLayaring::reflect(TypeBuilder<G_AddSetLayaring>& type) {
    type.name("Tarvell.GetSet.G_AddSetLayaring").menu("_Tarvell/GetSet/G_AddSetLayaring");
    type.field("selectLayer", &G_AddSetLayaring::selectLayer).hint("HINT: Layer this object is put on!");
}

} // namespace seaside::kit
