/*
 * Ends the level when the car reaches the gate: it plays the haptics, shows the finish effect,
 * stops the camera from following and hands over to GameManager.
 */
#include "game/obstacles/FinishGate.h"

#include "game/cameras/CameraSmoothFollow.h"
#include "game/flow/GameManager.h"
#include "game/layers.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/world.h"
#include "platform/services/haptics.h"

namespace seaside::game {

void FinishGate::onVolumeEnter(const VolumeEvent& event) {
    // The layer is read from the object of the collider that entered, so that object itself must
    // be on the car layer.
    if (!event.collider || event.collider->object().layer() != kPlayerCarLayer) return;

    engine().haptics().play(HapticKind::Light);
    engine().haptics().play(HapticKind::Success);
    // Without its collider the gate hears no further entries: it fires once.
    if (Collider* own = object().getComponent<Collider>()) own->setEnabled(false);
    if (SceneObject* effect = finish_VFX.get()) effect->setActive(true);
    if (CameraSmoothFollow* camera = CameraSmoothFollow::Instance()) camera->isEnableFollow = false;
    // From here GameManager records the completed level, switches to the complete panel and turns
    // swiping off.
    if (GameManager* manager = GameManager::Instance()) manager->Execute_LevelCompleteActions();
}

void FinishGate::reflect(TypeBuilder<FinishGate>& type) {
    type.name("FinishGate");
    type.field("finish_VFX", &FinishGate::finish_VFX).hint("HINT: Finish effect!");
}

} // namespace seaside::game
