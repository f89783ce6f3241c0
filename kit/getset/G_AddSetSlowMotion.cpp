#include "kit/getset/G_AddSetSlowMotion.h"

#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
// The physics step at a time scale of 1.
constexpr float kNormalPhysicsStep = 0.02f;
} // namespace

// The shortened physics step stays when the scale climbs back, until something else sets it.
void G_AddSetSlowMotion::OnTrigerEnableSlowMotion() {
    Time& time = engine().time();
    if (time.timeScale < startScale) return;
    time.timeScale = slowdownSmooth;
    time.fixedDeltaTime = time.timeScale * kNormalPhysicsStep;
}

// Runs whether slow motion was started or not. A frame without real time adds nothing (a length
// of 0 would make that 0 x infinity); a scale that is not a number is pulled to the lower bound.
void G_AddSetSlowMotion::onFrame() {
    Time& time = engine().time();
    float scale = time.timeScale;
    if (time.unscaledDeltaTime > 0) scale = scale + (1.0f / slowdownLength) * time.unscaledDeltaTime;
    if (!(scale >= minTimeScale))
        scale = minTimeScale;
    else if (scale > maxTimeScale)
        scale = maxTimeScale;
    time.timeScale = scale;
}

void G_AddSetSlowMotion::reflect(TypeBuilder<G_AddSetSlowMotion>& type) {
    type.name("Tarvell.GetSet.G_AddSetSlowMotion").menu("_Tarvell/GetSet/G_AddSetSlowMotion");
    type.field("startScale", &G_AddSetSlowMotion::startScale)
        .range(0, 10)
        .hint("HINT: Slow motion starts only while the time scale is at least this!");
    type.field("slowdownSmooth", &G_AddSetSlowMotion::slowdownSmooth)
        .range(0, 1)
        .hint("HINT: Time scale set when slow motion starts!");
    type.field("slowdownLength", &G_AddSetSlowMotion::slowdownLength)
        .range(0, 50)
        .hint("HINT: Real seconds the time scale needs to climb by 1!");
    type.field("minTimeScale", &G_AddSetSlowMotion::minTimeScale).range(0, 10).hint("HINT: Lowest time scale!");
    type.field("maxTimeScale", &G_AddSetSlowMotion::maxTimeScale).range(0, 10).hint("HINT: Highest time scale!");
    type.entry("OnTrigerEnableSlowMotion", &G_AddSetSlowMotion::OnTrigerEnableSlowMotion);
}

} // namespace seaside::kit
