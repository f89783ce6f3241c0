#include "kit/getset/G_AddSetRotationRepeat.h"

#include "platform/core/engine.h"
#include "platform/core/numbers.h"

#include <cmath>
#include <cstdint>

namespace seaside::kit {
namespace {
constexpr const char* kRotatoinDirectionNames[] = {"Nothing", "DirectionX", "DirectionY", "DirectionZ"};

// Every rocker of a frame swings with the cosine of the same clock: it is worked out once per
// clock value, not once per rocker (per thread, as each thread runs its own engines).
float cosineOfClock(float seconds) {
    thread_local uint32_t lastSeconds = 0; // +0, whose cosine is 1
    thread_local float lastCosine = 1;
    if (bitCast<uint32_t>(seconds) != lastSeconds) [[unlikely]] {
        lastSeconds = bitCast<uint32_t>(seconds);
        lastCosine = std::cos(seconds);
    }
    return lastCosine;
}
} // namespace

// The step is per frame, not per second: scenes are tuned to that swing.
void G_AddSetRotationRepeat::onFrame() {
    SceneObject* turned = target.get();
    if (!turned || !rotationSmooth.usable()) return;
    using enum RotatoinDirection;
    const RotatoinDirection direction = selectRotatoinDirection;
    if (direction != DirectionX && direction != DirectionY && direction != DirectionZ) return;
    const float swing = cosineOfClock(engine().time().timeSinceLevelLoad()) * rotationSmooth.Value();
    // A turn written out per axis, so that each knows its axis.
    Transform& turning = turned->transform();
    if (direction == DirectionX) turning.rotate(Vector3{1, 0, 0} * swing, Space::Self);
    else if (direction == DirectionY) turning.rotate(Vector3{0, 1, 0} * swing, Space::Self);
    else turning.rotate(Vector3{0, 0, -1} * swing, Space::Self);
}

void G_AddSetRotationRepeat::reflect(TypeBuilder<G_AddSetRotationRepeat>& type) {
    type.name("Tarvell.GetSet.G_AddSetRotationRepeat").menu("_Tarvell/GetSet/G_AddSetRotationRepeat");
    type.field("target", &G_AddSetRotationRepeat::target).hint("HINT: Object that rocks!");
    type.field("rotationSmooth", &G_AddSetRotationRepeat::rotationSmooth)
        .hint("HINT: Swing amplitude in degrees per frame!");
    type.field("selectRotatoinDirection", &G_AddSetRotationRepeat::selectRotatoinDirection)
        .enumNames(kRotatoinDirectionNames)
        .hint("HINT: Select the axis of the swing!");
}

} // namespace seaside::kit
