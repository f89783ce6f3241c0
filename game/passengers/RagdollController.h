// A pool of ready-made ragdoll clones that a scene drops one at a time at random spots next to
// the pool, recalling them all after the last one.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

#include <cstdint>
#include <vector>

namespace seaside::game {

class RagdollController : public Component {
public:
    Ref<SceneObject> ragdollPrefeb;  // a template object
    int32_t spawnAmount = 0;
    std::vector<Ref<SceneObject>> _ragdollList;
    int32_t enableIndex = 0;

    // The pool of the current scene, null once it is destroyed.
    static RagdollController* Instance() { return instance_.get(); }

    void onCreate() override;

    void EnableSingleRagdoll();

    static void reflect(TypeBuilder<RagdollController>& type);

private:
    static Ref<RagdollController> instance_;
};

} // namespace seaside::game
