// Lifecycle trigger: each physics step it schedules its response list after its delay
// unless a call is pending, so the list runs about once per delay.
#pragma once

#include "kit/events/LifecycleTrigger.h"

namespace seaside::kit {

class G_AddOnPhysicsStep : public LifecycleTrigger {
public:
    void onPhysicsStep() override;

    static void reflect(TypeBuilder<G_AddOnPhysicsStep>& type);
};

} // namespace seaside::kit
