// A shared transform: a data asset holding the object whose transform is meant (new: T_...).
// Shared by every scene that holds the asset; components read and write `Value` directly.
#pragma once

#include "platform/core/asset.h"
#include "platform/core/scene_object.h"

namespace seaside::kit {

class Var_Transform : public DataAsset {
public:
    // A transform lives and dies with its object, so the handle names the object.
    Ref<SceneObject> Value;

    static void reflect(TypeBuilder<Var_Transform>& type);
};

} // namespace seaside::kit
