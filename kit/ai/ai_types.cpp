/*
 * Registers the AI car components, namely the engine, the path hand-over and the path drawing,
 * with one family object in scope throughout.
 */
#include "kit/kit_registration.h"

#include "kit/ai/G_Add_AiCar_Engine.h"
#include "kit/ai/G_Add_AiCar_PathNodesVisual.h"
#include "kit/ai/G_Add_AiCar_RegisterAsPath.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerAiTypes() {
    const Registry::Family family("ai", "Kit: AI cars");
    Registry::typeOf<G_Add_AiCar_Engine>();
    Registry::typeOf<G_Add_AiCar_RegisterAsPath>();
    Registry::typeOf<G_Add_AiCar_PathNodesVisual>();
}

} // namespace seaside::kit
