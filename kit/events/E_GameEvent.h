// A game event: a data asset that listeners register with while they are active; raising it
// asks every registered listener, last registered first, to answer (each after its own delay).
#pragma once

#include "platform/core/asset.h"
#include "platform/core/handle.h"

#include <vector>

namespace seaside::kit {

class G_AddEventListener;

class E_GameEvent : public DataAsset {
public:
    // Registration order, no duplicates. Handles, so a listener that is gone is never called.
    std::vector<Ref<G_AddEventListener>> listeners;

    void TriggerEvent();
    void RegisterEvent(G_AddEventListener* targetEvent);
    void UnRegisterEvent(G_AddEventListener* targetEvent);

    static void reflect(TypeBuilder<E_GameEvent>& type);
};

} // namespace seaside::kit
