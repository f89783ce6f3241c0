// The player's car: seats up to three collected girls, sends further girls to the crowd, throws
// seated girls out when an obstacle touches the car, and is shoved forward by a smash.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

#include <cstdint>
#include <vector>

namespace seaside {
class Collider;
class RigidBody;
class VehicleController;
}

namespace seaside::game {

class BeachGirlController;

class PlayerController : public Component {
public:
    static constexpr int32_t kSeatCount = 3;

    Ref<VehicleController> vehicleController;
    std::vector<Ref<SceneObject>> spawnVFX;    // one seat effect per seat
    std::vector<Ref<SceneObject>> spawnGirls;  // one seated model per seat, each with a mesh renderer
    Ref<RigidBody> rigidbody;
    int32_t activate_index = 0;  // the seat the next girl takes
    std::vector<Ref<SceneObject>> collectedGirls;
    float velocityMultiplier = 40;

    void onActivate() override;
    void onContactBegin(const Contact& contact) override;
    void onVolumeEnter(const VolumeEvent& event) override;

    // Called by a smash car.
    void OnTriggerHitSmeshCar();

    static void reflect(TypeBuilder<PlayerController>& type);

private:
    void collectGirl(BeachGirlController& girl, Collider& touching);
    void showSeat(int32_t seat, BeachGirlController& girl);
    void emptySeat(int32_t seat);
    void throwOutGirls();
};

} // namespace seaside::game
