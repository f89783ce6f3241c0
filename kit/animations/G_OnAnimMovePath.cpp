#include "kit/animations/G_OnAnimMovePath.h"

#include "kit/animations/anim_ease.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kEventTypeNames[] = {"Nothing", "OnActivate", "OnCreate", "OnFirstFrame", "OnTrigger"};
static_assert(std::size(kEventTypeNames) == G_OnAnimMovePath::kEventTypeCount);
} // namespace

// Creation comes before the first activation builds the path, so a start on creation moves nothing.
void G_OnAnimMovePath::onCreate() {
    if (selectTriggerEvent == eventType::OnCreate) TriggerMove();
}

void G_OnAnimMovePath::onActivate() {
    buildPath();
    if (selectTriggerEvent == eventType::OnActivate) TriggerMove();
}

void G_OnAnimMovePath::onFirstFrame() {
    if (selectTriggerEvent == eventType::OnFirstFrame) TriggerMove();
}

void G_OnAnimMovePath::OnTriggerTargetAnim() {
    if (selectTriggerEvent == eventType::OnTrigger) TriggerMove();
}

// The children as they stand now: moving them later changes only moves started after the next
// activation.
void G_OnAnimMovePath::buildPath() {
    if (!pathObject) return;
    const auto& children = pathObject->transform().children();
    paths.assign(children.size(), Vector3{});
    for (size_t i = 0; i < children.size(); ++i) {
        Log::info(children[i]->object().name());
        paths[i] = children[i]->position();
    }
}

// Unlike the straight moves, the back-and-forth selection starts nothing here: only curves 1..34.
// The points are world positions driving the local position: they agree for a root target.
void G_OnAnimMovePath::TriggerMove() {
    if (!target) return;
    const auto selection = static_cast<int32_t>(selectAnimType);
    if (selection < static_cast<int32_t>(AnimEaseType::linear) || selection > static_cast<int32_t>(AnimEaseType::punch))
        return;
    const auto settings = animationSettings(selectAnimType, animDelayTime, loopCount);
    if (!settings) return;
    // Without a path (no path object, or not yet activated) the tween refuses it with its error line.
    engine().tweens().alongPath(*target, paths, animTransitionTime, *settings);
}

void G_OnAnimMovePath::reflect(TypeBuilder<G_OnAnimMovePath>& type) {
    type.name("Brisko.Animations.G_OnAnimMovePath").menu("_Tarvell/Animations/G_OnAnimMovePath");
    type.field("selectAnimType", &G_OnAnimMovePath::selectAnimType)
        .enumNames(kAnimEaseTypeNames)
        .hint("HINT: Select the easing curve of the move!");
    type.field("selectTriggerEvent", &G_OnAnimMovePath::selectTriggerEvent)
        .enumNames(kEventTypeNames)
        .hint("HINT: Select when the move starts!");
    type.field("target", &G_OnAnimMovePath::target).hint("HINT: Object that moves!");
    type.field("startPositionObject", &G_OnAnimMovePath::startPositionObject).hint("HINT: Kept, not used!");
    type.field("pathObject", &G_OnAnimMovePath::pathObject).hint("HINT: Its children, in order, are the path points!");
    type.field("loopCount", &G_OnAnimMovePath::loopCount)
        .range(0, 100)
        .hint("HINT: Input animation loop count [Loop Count = 0 = Infinite]!");
    type.field("animTransitionTime", &G_OnAnimMovePath::animTransitionTime)
        .range(0.1f, 100)
        .hint("HINT: Duration of one pass along the whole path!");
    type.field("animDelayTime", &G_OnAnimMovePath::animDelayTime)
        .range(0, 100)
        .hint("HINT: Delay before the move begins!");
    type.field("paths", &G_OnAnimMovePath::paths).runtimeOnly().hint("HINT: The path, rebuilt on each activation!");
    type.entry("OnTriggerTargetAnim", &G_OnAnimMovePath::OnTriggerTargetAnim);
}

} // namespace seaside::kit
