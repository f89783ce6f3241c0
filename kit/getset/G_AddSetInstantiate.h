// A pool spawner: clones a template into batches of inactive clones, and brings the clones out
// one at a time at the spawner's pose. Clones are never destroyed here; the pool only grows.
#pragma once

#include "kit/variables/Var_Integer.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddSetInstantiate : public Component {
public:
    enum class CreateEventType : int32_t { Nothing, OnActivate, OnCreate, OnTrigger };
    enum class TransformType : int32_t { Nothing, WorldSpace, ParantSpace };

    CreateEventType selectEventType = CreateEventType::Nothing;
    TransformType selectTransformType = TransformType::Nothing;
    Ref<SceneObject> target;
    Reference_Integer listSize;
    Reference_Vector3 startPosition; // kept for the scenes; clones start at the spawner
    Reference_Vector3 positionOffset;
    Reference_Vector3 startRotation; // kept for the scenes; clones start unrotated
    std::vector<Ref<SceneObject>> objectList;
    int32_t counter = 0;

    void onCreate() override;
    void onActivate() override;

    void OnTriggerInstantiateList();
    void OnTriggerActivateOneByOne();
    void OnTriggerDeactivateList();
    // The live pool, in creation order; entries read null once another component destroys them.
    std::vector<Ref<SceneObject>>& GetObjectList() { return objectList; }

    static void reflect(TypeBuilder<G_AddSetInstantiate>& type);

private:
    void instantiateBatch();
    bool wouldCloneWithoutEnd() const;
};

} // namespace seaside::kit
