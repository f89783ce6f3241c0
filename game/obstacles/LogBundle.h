// A bundle of logs held together by two balance colliders: the car, or an obstacle thrown against
// it, blows it apart into loose logs.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

#include <vector>

namespace seaside {
class PhysicsMaterial;
}

namespace seaside::game {

class LogBundle : public Component {
public:
    float logMass = 1;
    float explotionPower = 0;
    float explotionRadius = 0;
    PhysicsMaterial* logMaterial = nullptr;
    Ref<SceneObject> balanceCollider_1;
    Ref<SceneObject> balanceCollider_2;
    std::vector<Ref<SceneObject>> logCollection;

    void onVolumeEnter(const VolumeEvent& event) override;
    void onContactBegin(const Contact& contact) override;

    static void reflect(TypeBuilder<LogBundle>& type);

private:
    void burst(SceneObject& other);
};

} // namespace seaside::game
