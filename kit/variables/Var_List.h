// A shared list of scene objects: a data asset holding ordered object handles (new: L_...).
// Shared by every scene that holds the asset; components read and write `Value` directly.
#pragma once

#include "platform/core/asset.h"
#include "platform/core/scene_object.h"

#include <vector>

namespace seaside::kit {

class Var_List : public DataAsset {
public:
    std::vector<Ref<SceneObject>> Value;

    static void reflect(TypeBuilder<Var_List>& type);
};

} // namespace seaside::kit
