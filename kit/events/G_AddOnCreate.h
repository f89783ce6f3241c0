// Lifecycle trigger: when its object is created it schedules its response list after its
// delay.
#pragma once

#include "kit/events/LifecycleTrigger.h"

namespace seaside::kit {

class G_AddOnCreate : public LifecycleTrigger {
public:
    void onCreate() override;

    static void reflect(TypeBuilder<G_AddOnCreate>& type);
};

} // namespace seaside::kit
