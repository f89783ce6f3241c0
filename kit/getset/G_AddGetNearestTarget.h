// Picks the nearest active object of a list: a helper that game code and other scripts call with
// the list they hold.
#pragma once

#include "platform/core/component.h"

#include <span>
#include <vector>

namespace seaside::kit {

class G_AddGetNearestTarget : public Component {
public:
    // The nearest entry active in the hierarchy; the earlier of equally near ones; null when no
    // entry is active or there is no origin. Missing entries are skipped.
    SceneObject* GetNearestTarget(const SceneObject* origing, const std::vector<Ref<SceneObject>>& list) const;
    SceneObject* GetNearestTarget(const SceneObject* origing, std::span<SceneObject* const> list) const;

    static void reflect(TypeBuilder<G_AddGetNearestTarget>& type);
};

} // namespace seaside::kit
