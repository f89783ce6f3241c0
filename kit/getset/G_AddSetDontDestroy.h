// Keeps a scene object, with the whole tree it belongs to, alive when another scene is loaded;
// marks it on creation and again through its entry point.
#pragma once

#include "platform/core/component.h"

namespace seaside::kit {

class G_AddSetDontDestroy : public Component {
public:
    Ref<SceneObject> target;

    void onCreate() override;

    void OnTriggerSetDontDestroy();

    static void reflect(TypeBuilder<G_AddSetDontDestroy>& type);
};

} // namespace seaside::kit
