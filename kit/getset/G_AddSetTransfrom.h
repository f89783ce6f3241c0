// A placeholder scenes can hold: it has no fields and does nothing, so scenes that carry it
// still load.
#pragma once

#include "platform/core/component.h"

namespace seaside::kit {

class G_AddSetTransfrom : public Component {
public:
    static void reflect(TypeBuilder<G_AddSetTransfrom>& type);
};

} // namespace seaside::kit
