// Lifecycle trigger: each frame it schedules its response list after its delay unless a
// call is pending, so the list runs about once per delay (about once a frame at 0).
#pragma once

#include "kit/events/LifecycleTrigger.h"

namespace seaside::kit {

class G_AddOnFrame : public LifecycleTrigger {
public:
    void onFrame() override;

    static void reflect(TypeBuilder<G_AddOnFrame>& type);
};

} // namespace seaside::kit
