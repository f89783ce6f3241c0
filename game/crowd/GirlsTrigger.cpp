/*
 * Hides a group of girls until the car enters the trigger volume, and switches the whole group off
 * when the car leaves it.
 */
#include "game/crowd/GirlsTrigger.h"

#include "game/layers.h"
#include "platform/core/engine.h"
#include "platform/physics/world.h"

namespace seaside::game {

namespace {
// An event may carry no object, so that is tested before the layer is read.
bool isPlayerCar(const VolumeEvent& event) {
    return event.object && event.object->layer() == kPlayerCarLayer;
}
} // namespace

void GirlsTrigger::onCreate() {
    // Hides the girls and not _root, which also holds this trigger: it has to stay active to
    // notice the car.
    if (_girls) _girls->setActive(false);
}

void GirlsTrigger::onVolumeEnter(const VolumeEvent& event) {
    if (isPlayerCar(event) && _girls) _girls->setActive(true);
}

void GirlsTrigger::onVolumeExit(const VolumeEvent& event) {
    // Girls already seated or in the crowd have left the group and stay visible.
    if (isPlayerCar(event) && _root) _root->setActive(false);
}

void GirlsTrigger::reflect(TypeBuilder<GirlsTrigger>& type) {
    using T = GirlsTrigger;
    type.name("GirlsTrigger");
    type.field("_root", &T::_root).hint("HINT: The whole group, this trigger included!");
    type.field("_girls", &T::_girls).hint("HINT: The waiting girls, shown when the car comes near!");
}

} // namespace seaside::game
