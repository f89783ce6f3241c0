// An integer interpolation placeholder that scenes may carry; it has no settings and does
// nothing while playing.
#pragma once

#include "platform/core/component.h"

namespace seaside::kit {

class G_AddSetMathLerpInteger : public Component {
public:
    static void reflect(TypeBuilder<G_AddSetMathLerpInteger>& type);
};

} // namespace seaside::kit
