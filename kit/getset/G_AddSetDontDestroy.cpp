/*
 * Marks a target object to be kept across scene loads. Creation uses the same method as the entry
 * point, so a target assigned after creation is marked only once the entry point is called.
 */
#include "kit/getset/G_AddSetDontDestroy.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddSetDontDestroy::onCreate() {
    OnTriggerSetDontDestroy();
}

void G_AddSetDontDestroy::OnTriggerSetDontDestroy() {
    if (target) engine().keepAcrossLoads(*target);
}

void G_AddSetDontDestroy::reflect(TypeBuilder<G_AddSetDontDestroy>& type) {
    type.name("Tarvell.GetSet.G_AddSetDontDestroy").menu("_Tarvell/GetSet/G_AddSetDontDestroy");
    type.field("target", &G_AddSetDontDestroy::target).hint("HINT: Object kept when another scene loads!");
    type.entry("OnTriggerSetDontDestroy", &G_AddSetDontDestroy::OnTriggerSetDontDestroy);
}

} // namespace seaside::kit
