// Shows a shared or constant integer in a text placed in the 3D scene, at once or counting to it;
// a count first starts from the number the text showed when the component was created.
#pragma once

#include "kit/ui/IntegerDisplay.h"
#include "platform/ui/mesh_text.h"

#include <cstdint>

namespace seaside::kit {

class UI_AddDisplayIntegerText3D : public IntegerDisplay<MeshText> {
public:
    void onCreate() override;

    void OnTriggerSetTargetIntegerValue(int32_t value);

    static void reflect(TypeBuilder<UI_AddDisplayIntegerText3D>& type);
};

} // namespace seaside::kit
