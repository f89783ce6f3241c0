// The waypoints of a path object: every active object below it, depth first in hierarchy order,
// the path object itself left out.
#pragma once

#include "platform/core/handle.h"

#include <vector>

namespace seaside {
class SceneObject;
}

namespace seaside::kit {

std::vector<Ref<SceneObject>> pathNodesBelow(const SceneObject& path);

} // namespace seaside::kit
