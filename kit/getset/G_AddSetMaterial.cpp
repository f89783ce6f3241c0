/*
 * Swaps a material at once and lets the response follow later. Creation finds the renderer, the
 * entry point sets the material and schedules TriggerEvents by name, and that action invokes the
 * response list.
 */
#include "kit/getset/G_AddSetMaterial.h"

#include "platform/core/engine.h"

namespace seaside::kit {

// Looked up only here: a target assigned after creation does not change which renderer is used.
void G_AddSetMaterial::onCreate() { m_renderer = target ? target->getComponent<Renderer>() : nullptr; }

// No pending test: two calls within the delay fire the response list twice.
void G_AddSetMaterial::OnTriggerSetMaterial() {
    // If one of the three is unset, nothing is scheduled either, so no response fires without a
    // swap.
    if (!target || !m_renderer || !targetMaterial) return;
    m_renderer->setMaterial(targetMaterial);
    schedule("TriggerEvents", delayTime.Value());
}

void G_AddSetMaterial::TriggerEvents() { targetEvents.invoke(); }

void G_AddSetMaterial::reflect(TypeBuilder<G_AddSetMaterial>& type) {
    type.name("Tarvell.GetSet.G_AddSetMaterial").menu("_Tarvell/GetSet/G_AddSetMaterial");
    type.field("target", &G_AddSetMaterial::target).hint("HINT: Object whose renderer changes material!");
    type.field("targetMaterial", &G_AddSetMaterial::targetMaterial).hint("HINT: The new material!");
    type.field("delayTime", &G_AddSetMaterial::delayTime).hint("HINT: Delay before the events fire!");
    type.field("targetEvents", &G_AddSetMaterial::targetEvents).hint("HINT: Events fired after the swap!");
    type.field("m_renderer", &G_AddSetMaterial::m_renderer)
        .runtimeOnly()
        .hint("HINT: Renderer of the target, taken on creation!");
    type.entry("OnTriggerSetMaterial", &G_AddSetMaterial::OnTriggerSetMaterial);
    type.action("TriggerEvents", &G_AddSetMaterial::TriggerEvents);
}

} // namespace seaside::kit
