#include "kit/ai/G_Add_AiCar_RegisterAsPath.h"

#include "platform/core/engine.h"

namespace seaside::kit {

// Any one car of the loaded scenes (the first in scene order), reached through its entry point
// as a response list would reach it. The car builds its waypoints at its own activation, so the
// path has to register first.
void G_Add_AiCar_RegisterAsPath::onActivate() {
    if (!isAutoRegister) return;
    G_Add_AiCar_Engine* found = nullptr;
    for (G_Add_AiCar_Engine* car : engine().findAll<G_Add_AiCar_Engine>())
        if (car->enabled()) {
            found = car;
            break;
        }
    carEngine = found;
    if (!found) return;
    ResponseList handOver;
    handOver.add(*found, "OnTriggerSetVisualPath", Ref<SceneObject>(&object()));
    handOver.invoke();
}

void G_Add_AiCar_RegisterAsPath::reflect(TypeBuilder<G_Add_AiCar_RegisterAsPath>& type) {
    type.name("Tarvell.AI.Car.G_Add_AiCar_RegisterAsPath").menu("_Tarvell/AI/Car/G_Add_AiCar_RegisterAsPath");
    type.field("isAutoRegister", &G_Add_AiCar_RegisterAsPath::isAutoRegister)
        .hint("HINT: Hands this path to a car on activation!");
    type.field("carEngine", &G_Add_AiCar_RegisterAsPath::carEngine)
        .runtimeOnly()
        .hint("HINT: The car found on activation!");
}

} // namespace seaside::kit
