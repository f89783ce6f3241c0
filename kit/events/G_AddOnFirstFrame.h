// Lifecycle trigger: before its first frame it schedules its response list after its
// delay.
#pragma once

#include "kit/events/LifecycleTrigger.h"

namespace seaside::kit {

class G_AddOnFirstFrame : public LifecycleTrigger {
public:
    void onFirstFrame() override;

    static void reflect(TypeBuilder<G_AddOnFirstFrame>& type);
};

} // namespace seaside::kit
