// Sits on a path object and, on activation, hands the object to an AI car as its path.
#pragma once

#include "kit/ai/G_Add_AiCar_Engine.h"
#include "platform/core/component.h"

namespace seaside::kit {

class G_Add_AiCar_RegisterAsPath : public Component {
public:
    bool isAutoRegister = true;
    Ref<G_Add_AiCar_Engine> carEngine;

    void onActivate() override;

    static void reflect(TypeBuilder<G_Add_AiCar_RegisterAsPath>& type);
};

} // namespace seaside::kit
