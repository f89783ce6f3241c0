// Lifecycle trigger: on every activation it schedules its response list after its delay,
// at most one call pending; its cancelling entry point drops the pending call.
#pragma once

#include "kit/events/LifecycleTrigger.h"

namespace seaside::kit {

class G_AddOnActivate : public LifecycleTrigger {
public:
    void onActivate() override;

    // Cancels a pending call, if any.
    using LifecycleTrigger::OnTriggerDisableListner;

    static void reflect(TypeBuilder<G_AddOnActivate>& type);
};

} // namespace seaside::kit
