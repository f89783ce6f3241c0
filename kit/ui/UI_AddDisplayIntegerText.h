// Shows a shared or constant integer in an interface label, at once or counting up or down to it
// from the number last shown.
#pragma once

#include "kit/ui/IntegerDisplay.h"
#include "platform/ui/text.h"

namespace seaside::kit {

class UI_AddDisplayIntegerText : public IntegerDisplay<Text> {
public:
    static void reflect(TypeBuilder<UI_AddDisplayIntegerText>& type);
};

} // namespace seaside::kit
