#include "kit/navigation/G_AddAgentRandomSpawn.h"

#include "platform/core/engine.h"
#include "platform/navigation/navigation.h"

#include <iterator>

namespace seaside::kit {
namespace {

constexpr const char* kEventTypeNames[] = {"Nothing", "OnActivate", "OnTrigger"};
static_assert(std::size(kEventTypeNames) == G_AddAgentRandomSpawn::kEventTypeCount);
// The first navigation area.
constexpr uint32_t kFirstArea = 1;

// Uniform inside the unit sphere: points of the cube around it until one falls inside.
Vector3 insideUnitSphere(Random& random) {
    for (;;) {
        const Vector3 p{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

} // namespace

void G_AddAgentRandomSpawn::onActivate() {
    if (selectEvent == EventType::OnActivate) spawn();
}

void G_AddAgentRandomSpawn::OnTriggerSpawnAtRandomPos() {
    if (selectEvent == EventType::OnTrigger) spawn();
}

// A single attempt: without a mesh point within the radius the object stays where it is.
void G_AddAgentRandomSpawn::spawn() {
    const float reach = radius.Value();
    const Vector3 point = insideUnitSphere(engine().random()) * reach + transform().position();
    NavMeshHit hit;
    if (engine().navigation().samplePosition(point, reach, kFirstArea, hit)) transform().setPosition(hit.position);
}

void G_AddAgentRandomSpawn::reflect(TypeBuilder<G_AddAgentRandomSpawn>& type) {
    type.name("Tarvell.AI.Navmesh.G_AddAgentRandomSpawn").menu("_Tarvell/AI/G_AddAgentRandomSpawn");
    type.field("selectEvent", &G_AddAgentRandomSpawn::selectEvent)
        .enumNames(kEventTypeNames)
        .hint("HINT: When to spawn: on activation or through OnTriggerSpawnAtRandomPos!");
    type.field("radius", &G_AddAgentRandomSpawn::radius).hint("HINT: Spawn radius in world units!");
    type.entry("OnTriggerSpawnAtRandomPos", &G_AddAgentRandomSpawn::OnTriggerSpawnAtRandomPos);
}

} // namespace seaside::kit
