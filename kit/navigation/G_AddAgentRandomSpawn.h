// Moves its own scene object to a random point of the navigation mesh near it: one sample inside
// a sphere of the radius, taken to the mesh's first area.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddAgentRandomSpawn : public Component {
public:
    enum class EventType : int32_t { Nothing, OnActivate, OnTrigger };
    static constexpr int32_t kEventTypeCount = static_cast<int32_t>(EventType::OnTrigger) + 1;

    EventType selectEvent = EventType::Nothing;
    Reference_Float radius;

    void onActivate() override;

    void OnTriggerSpawnAtRandomPos();

    static void reflect(TypeBuilder<G_AddAgentRandomSpawn>& type);

private:
    void spawn();
};

} // namespace seaside::kit
