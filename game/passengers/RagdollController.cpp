/*
 * Builds a pool of inactive clones at creation and hands them out in order. EnableSingleRagdoll
 * places the clone at enableIndex near the pool, shows it and detaches it, then advances the
 * index. When the index reaches the end, the clones are hidden and parented to the pool again for
 * the next round.
 */
#include "game/passengers/RagdollController.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace seaside::game {

Ref<RagdollController> RagdollController::instance_;

void RagdollController::onCreate() {
    // The pool created last becomes the one Instance returns.
    instance_ = this;
    _ragdollList.clear();
    if (!ragdollPrefeb) {
        // A missing template is reported only if clones were asked for; the list stays empty
        // either way.
        if (spawnAmount > 0)
            Log::error("RagdollController on " + object().name() + ": no ragdoll template to clone");
        return;
    }
    for (int32_t i = 0; i < spawnAmount; ++i) {
        SceneObject& clone = engine().instantiate(*ragdollPrefeb, &transform());
        clone.setActive(false);
        _ragdollList.emplace_back(&clone);
    }
}

void RagdollController::EnableSingleRagdoll() {
    const auto count = static_cast<int32_t>(_ragdollList.size());
    if (count == 0) {
        Log::error("RagdollController on " + object().name() + ": the pool is empty");
        return;
    }
    // Brings an index outside the list back to the first clone before it is used.
    if (enableIndex < 0 || enableIndex >= count) enableIndex = 0;

    // A clone destroyed by something else leaves its turn empty.
    if (SceneObject* ragdoll = _ragdollList[enableIndex].get()) {
        Random& random = engine().random();
        // Whole-number draws exclude the upper bound: side is -2, -1, 0 or 1, and depth is -1 or
        // 0.
        const auto side = static_cast<float>(random.range(-2, 2));
        const auto depth = static_cast<float>(random.range(-1, 1));
        // Set while the clone is still a child, so the offset is measured from the pool; after the
        // detach below it would be a world position.
        ragdoll->transform().setLocalPosition({side, 0.0f, depth});
        ragdoll->setActive(true);
        ragdoll->transform().setParent(nullptr);
    }

    // With three clones, the first two calls return here; the third makes the index 3 and goes on
    // to the recall.
    if (++enableIndex < count) return;
    // The last clone is out: recall them all, this call's one included.
    enableIndex = 0;
    for (const Ref<SceneObject>& clone : _ragdollList) {
        SceneObject* ragdoll = clone.get();
        if (!ragdoll) continue;
        ragdoll->transform().setParent(&transform());
        ragdoll->transform().setPosition(Vector3::zero());
        ragdoll->setActive(false);
    }
}

void RagdollController::reflect(TypeBuilder<RagdollController>& type) {
    using T = RagdollController;
    type.name("RagdollController");
    type.field("ragdollPrefeb", &T::ragdollPrefeb).hint("HINT: Ragdoll template to clone!");
    type.field("spawnAmount", &T::spawnAmount).hint("HINT: Number of ragdolls in the pool!");
    type.field("_ragdollList", &T::_ragdollList).hint("HINT: The clones, in creation order!").runtimeOnly();
    type.field("enableIndex", &T::enableIndex).hint("HINT: The clone the next call drops!").runtimeOnly();
    type.entry("EnableSingleRagdoll", &T::EnableSingleRagdoll);
}

} // namespace seaside::game
