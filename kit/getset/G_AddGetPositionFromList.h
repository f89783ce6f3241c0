// Picks a point from a list of scene objects, in turn or at random, and writes its world
// position into a Vector3 setting, at a lifecycle moment or through its entry point.
#pragma once

#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddGetPositionFromList : public Component {
public:
    enum class CreateEventType : int32_t { Nothing, OnActivate, OnCreate, OnFirstFrame, OnTrigger };
    enum class PositionIndex : int32_t { Nothing, LinearPosition, RandomPosition };

    CreateEventType selectEventType = CreateEventType::Nothing;
    PositionIndex selectPositionType = PositionIndex::Nothing;
    Reference_Vector3 newPosition;
    std::vector<Ref<SceneObject>> targetPositionList;
    int32_t indexCounter = 0;

    void onCreate() override;
    void onActivate() override;
    void onFirstFrame() override;

    void OnTriggerGetNewPosition();

    static void reflect(TypeBuilder<G_AddGetPositionFromList>& type);

private:
    void pickAt(CreateEventType moment);
    void writeEntry(int64_t index);
};

} // namespace seaside::kit
