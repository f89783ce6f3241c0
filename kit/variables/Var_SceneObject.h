// A shared scene object: a data asset holding a handle to one object, empty when new.
// Shared by every scene that holds the asset; components read and write `Value` directly.
#pragma once

#include "platform/core/asset.h"
#include "platform/core/scene_object.h"

namespace seaside::kit {

class Var_SceneObject : public DataAsset {
public:
    Ref<SceneObject> Value;

    static void reflect(TypeBuilder<Var_SceneObject>& type);
};

} // namespace seaside::kit
