/*
 * Writes the chosen colour straight into the material when the entry point is called, with no
 * delay. The earlier colour is not kept, and without a material the call does nothing.
 */
#include "kit/getset/G_AddSetMaterialColor.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddSetMaterialColor::OnTriggerSetColor() {
    if (target) target->color = color;
}

void G_AddSetMaterialColor::reflect(TypeBuilder<G_AddSetMaterialColor>& type) {
    type.name("Tarvell.GetSet.G_AddSetMaterialColor").menu("_Tarvell/GetSet/G_AddSetMaterialColor");
    type.field("target", &G_AddSetMaterialColor::target).hint("HINT: Shared material that is recoloured!");
    type.field("color", &G_AddSetMaterialColor::color).hint("HINT: The new main colour!");
    type.entry("OnTriggerSetColor", &G_AddSetMaterialColor::OnTriggerSetColor);
}

} // namespace seaside::kit
