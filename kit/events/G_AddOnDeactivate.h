// Lifecycle trigger: on every deactivation it schedules its response list after its delay;
// the call still runs although the component is inactive by then.
#pragma once

#include "kit/events/LifecycleTrigger.h"

namespace seaside::kit {

class G_AddOnDeactivate : public LifecycleTrigger {
public:
    void onDeactivate() override;

    static void reflect(TypeBuilder<G_AddOnDeactivate>& type);
};

} // namespace seaside::kit
