#include "kit/events/E_GameEvent.h"

#include "kit/events/G_AddEventListener.h"
#include "platform/core/engine.h"

#include <algorithm>

namespace seaside::kit {

// Answers are only scheduled, so no response list runs inside the raise and the list cannot
// change while it is walked. Each listener answers on its own: a fault in one answer is
// reported against that listener and the others still answer.
void E_GameEvent::TriggerEvent() {
    for (size_t i = listeners.size(); i-- > 0;)
        if (G_AddEventListener* listener = listeners[i].get())
            guarded(listener, [listener] { listener->OnTriggerEvent(); });
}

void E_GameEvent::RegisterEvent(G_AddEventListener* targetEvent) {
    if (!targetEvent) return;
    if (std::none_of(listeners.begin(), listeners.end(), [&](const auto& l) { return l.get() == targetEvent; }))
        listeners.emplace_back(targetEvent);
}

void E_GameEvent::UnRegisterEvent(G_AddEventListener* targetEvent) {
    std::erase_if(listeners, [&](const auto& l) { return l.get() == targetEvent; });
}

// The listener list is run-time state, so it is not a field of the asset's files.
void E_GameEvent::reflect(TypeBuilder<E_GameEvent>& type) {
    type.name("Tarvell.Events.E_GameEvent").menu("Tarvell/Events/E_GameEvent");
    type.entry("TriggerEvent", &E_GameEvent::TriggerEvent);
}

} // namespace seaside::kit
