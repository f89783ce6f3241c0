// A placeholder scenes can hold: it has no fields and does nothing, so scenes that carry it
// still load.
#pragma once

#include "platform/core/component.h"

namespace seaside::kit {

class G_AddSetAngle : public Component {
public:
    static void reflect(TypeBuilder<G_AddSetAngle>& type);
};

} // namespace seaside::kit
