// Sets the main colour of a material asset: every renderer that shows the shared asset changes.
#pragma once

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace seaside::kit {

class G_AddSetMaterialColor : public Component {
public:
    Material* target = nullptr;
    Color color;

    void OnTriggerSetColor();

    static void reflect(TypeBuilder<G_AddSetMaterialColor>& type);
};

} // namespace seaside::kit
