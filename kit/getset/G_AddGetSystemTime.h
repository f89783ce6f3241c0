// A system-time placeholder that scenes may carry; it has no settings and does nothing while
// playing.
#pragma once

#include "platform/core/component.h"

namespace seaside::kit {

class G_AddGetSystemTime : public Component {
public:
    static void reflect(TypeBuilder<G_AddGetSystemTime>& type);
};

} // namespace seaside::kit
