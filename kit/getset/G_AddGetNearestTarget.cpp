/*
 * Scans a caller's list once for the active object closest to an origin. Both public overloads
 * give the same template a small accessor that turns their entry type into a plain pointer, so
 * they share one set of rules.
 */
#include "kit/getset/G_AddGetNearestTarget.h"

#include "platform/core/engine.h"

#include <limits>

namespace seaside::kit {
namespace {

template <class List, class Get>
SceneObject* nearestOf(const SceneObject* origin, const List& list, Get get) {
    if (!origin) return nullptr;
    const Vector3 from = origin->transform().position();
    SceneObject* best = nullptr;
    // Starting at infinity lets the first active candidate win at any finite distance.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& entry : list) {
        SceneObject* candidate = get(entry);
        // The origin is not left out: if it is listed and active, it wins at distance 0 unless an
        // earlier entry is just as near.
        if (!candidate || !candidate->activeInHierarchy()) continue;
        // Strictly nearer only, so the first of equally near entries stays.
        const float distance = (candidate->transform().position() - from).sqrLength();
        // Squared lengths sort like true distances without a square root: 3 against 4 compares as
        // 9 against 16.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

} // namespace

SceneObject* G_AddGetNearestTarget::GetNearestTarget(const SceneObject* origing,
                                                     const std::vector<Ref<SceneObject>>& list) const {
    return nearestOf(origing, list, [](const Ref<SceneObject>& entry) { return entry.get(); });
}

SceneObject* G_AddGetNearestTarget::GetNearestTarget(const SceneObject* origing,
                                                     std::span<SceneObject* const> list) const {
    return nearestOf(origing, list, [](SceneObject* entry) { return entry; });
}

void G_AddGetNearestTarget::reflect(TypeBuilder<G_AddGetNearestTarget>& type) {
    type.name("Tarvell.GetSet.G_AddGetNearestTarget").menu("_Tarvell/GetSet/G_AddGetNearestTarget");
}

} // namespace seaside::kit
