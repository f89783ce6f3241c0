// Swaps the material of an object's renderer and, after a delay, fires a response list; every
// call schedules its own response.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"
#include "platform/render/renderer.h"

namespace seaside::kit {

class G_AddSetMaterial : public Component {
public:
    Ref<SceneObject> target;
    Material* targetMaterial = nullptr;
    Reference_Float delayTime;
    ResponseList targetEvents;
    Ref<Renderer> m_renderer;

    void onCreate() override;

    void OnTriggerSetMaterial();

    static void reflect(TypeBuilder<G_AddSetMaterial>& type);

private:
    void TriggerEvents();
};

} // namespace seaside::kit
