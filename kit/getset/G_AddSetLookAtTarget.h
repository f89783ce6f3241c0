// Keeps a scene object turned towards another object, found on each activation by reference or
// by tag, with world up.
#pragma once

#include "kit/variables/Var_String.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetLookAtTarget : public Component {
public:
    enum class targetType : int32_t { Nothing, UseTag, UseObject };

    Ref<SceneObject> target;
    targetType selectTargetType = targetType::Nothing;
    Ref<SceneObject> targetObject;
    Reference_String targetTag;
    Ref<SceneObject> targetToLookAt;

    void onActivate() override;
    void onFrame() override;

    static void reflect(TypeBuilder<G_AddSetLookAtTarget>& type);
};

} // namespace seaside::kit
