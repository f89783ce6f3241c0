/*
 * Flattens the active objects below a path into one list, depth first, with a parent ahead of its
 * own children.
 */
#include "kit/ai/path_nodes.h"

#include "platform/core/engine.h"

namespace seaside::kit {
namespace {

void collect(const Transform& parent, std::vector<Ref<SceneObject>>& nodes) {
    for (Transform* child : parent.children()) {
        // Skipping an inactive child also skips everything below it.
        if (!child->object().activeInHierarchy()) continue;
        nodes.emplace_back(&child->object());
        collect(*child, nodes);
    }
}

} // namespace

std::vector<Ref<SceneObject>> pathNodesBelow(const SceneObject& path) {
    std::vector<Ref<SceneObject>> nodes;
    collect(path.transform(), nodes);
    return nodes;
}

} // namespace seaside::kit
