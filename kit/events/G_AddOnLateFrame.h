// Lifecycle trigger: after each frame it schedules its response list after its delay
// unless a call is pending, so the list runs about once per delay.
#pragma once

#include "kit/events/LifecycleTrigger.h"

namespace seaside::kit {

class G_AddOnLateFrame : public LifecycleTrigger {
public:
    void onLateFrame() override;

    static void reflect(TypeBuilder<G_AddOnLateFrame>& type);
};

} // namespace seaside::kit
