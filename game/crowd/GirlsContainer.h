// The crowd that runs behind the car: girls who join once the seats are taken are placed in rows,
// each row trailing the one made after it, the newest trailing the crowd root.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

#include <cstdint>
#include <vector>

namespace seaside::game {

class PlayerController;

class GirlsContainer : public Component {
public:
    float containerGap = 0.75f;
    float containerItemGap = 1.5f;
    int32_t containerItemLimit = 0;
    float followSmooth = 0.2f;
    Vector3 randomOffset;  // x: side jitter of a row's first girl; z: depth jitter
    std::vector<Ref<SceneObject>> girlsList;
    Ref<PlayerController> player;
    std::vector<Ref<SceneObject>> containerList;
    Ref<SceneObject> currentContainer;
    int32_t containerCount = 0;
    int32_t containerItemCount = 0;
    int32_t containerItemIndex = 0;
    int32_t randomXindex = 0;

    // The crowd of the current scene, null once it is destroyed.
    static GirlsContainer* Instance() { return instance_.get(); }

    void onCreate() override;
    void onPhysicsStep() override;

    void AddAsFollowGirl(SceneObject& target);
    void RemoveAsFollowGirl(SceneObject* target);

    static void reflect(TypeBuilder<GirlsContainer>& type);

private:
    void placeGirl(SceneObject& girl);
    void makeRow();

    static Ref<GirlsContainer> instance_;
};

} // namespace seaside::game
