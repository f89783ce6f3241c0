// A text condition that scenes may place but that compares nothing: it has no fields and no
// entry points, so nothing can be wired to it.
#pragma once

#include "platform/core/component.h"

namespace seaside::kit {

class G_AddConditionString : public Component {
public:
    static void reflect(TypeBuilder<G_AddConditionString>& type);
};

} // namespace seaside::kit
