/*
 * Plays levels by itself through made-up pointer input. beforeFrame drives everything: when the
 * GameManager instance changes it rebuilds the per-level lists and counters, then it acts on the
 * game state, pressing a button before and after play and steering during it. Steering keeps one
 * virtual finger down across frames and drags it sideways toward the point that aimPoint picks.
 * Pointer events go through send, so holding_ and pointer_ must stay in step with what was last
 * sent.
 */
#include "app/autopilot.h"

#include "game/flow/GameManager.h"
#include "game/obstacles/FinishGate.h"
#include "game/passengers/BeachGirlController.h"
#include "game/player/PlayerController.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace seaside {
namespace {

using game::BeachGirlController;
using game::GameManager;

// Full steering at this heading error, in radians (about 17 degrees).
constexpr float kFullSteerAngle = 0.3f;
// A swipe of this many pixels in a frame steers fully (the swipe gain over the steering scale).
constexpr float kPixelsPerFullSteer = 4.0f;
// Girls the autopilot goes for: ahead of the car, within reach.
constexpr float kGirlRangeAhead = 50.0f;
constexpr float kGirlRangeMinAhead = 2.0f;
constexpr float kGirlRangeSide = 10.0f;

bool callsEntryPoint(const Button& button, std::string_view entryPoint) {
    const auto& calls = button.onClick.calls();
    return std::any_of(calls.begin(), calls.end(), [&](const ResponseCall& call) {
        return call.method != nullptr && call.method->name == entryPoint;
    });
}

// The collider is the caller's cached slot, filled in here when it is empty or no longer live. A
// girl who already follows the player or sits is refused before any lookup, and one with no
// collider, or with one that is not in the world, does not count as waiting.
bool waitingForPickup(const BeachGirlController& girl, Ref<Collider>& collider) {
    if (girl.enableFollowingPlayer || girl.currentAnimation == BeachGirlController::AnimationType::Sitting)
        return false;
    // Components are only ever added after the others, so a live collider is still the first.
    if (!collider) collider = girl.object().getComponent<Collider>();
    return collider && collider->inWorld();
}

} // namespace

void Autopilot::beforeFrame() {
    GameManager* level = GameManager::Instance();
    // Another manager instance means another level, so everything found or counted for the last
    // one is dropped. The finger is lifted first, so no press carries over.
    if (level != level_.get()) {
        releasePointer();
        level_ = level;
        levelFrames_ = 0;
        endedFrames_ = 0;
        started_ = false;
        girls_.clear();
        for (BeachGirlController* girl : engine_.findAll<BeachGirlController>(true)) girls_.emplace_back(girl);
        // One empty slot per girl: girlColliders_[i] belongs to girls_[i], so the two lists must
        // change together.
        girlColliders_.assign(girls_.size(), Ref<Collider>());
        gates_.clear();
        for (game::FinishGate* gate : engine_.findAll<game::FinishGate>(true)) gates_.emplace_back(gate);
    }
    if (!level) return;
    ++levelFrames_;

    switch (level->currentGameState) {
    case GameManager::GameState::game_idle:
        if (!started_ && levelFrames_ >= kStartDelayFrames) {
            // Set before the attempt, so a level without such a button logs the error once and not
            // on every idle frame.
            started_ = true;
            if (!pressButtonCalling("OnTrigger_StartGame"))
                Log::error("autopilot: no start button (a button calling UiController.OnTrigger_StartGame) in this level");
        }
        break;
    case GameManager::GameState::level_started:
    case GameManager::GameState::level_pause:
        if (level->playerController) steer(*level->playerController);
        break;
    case GameManager::GameState::level_complete:
    case GameManager::GameState::level_failed: {
        releasePointer();
        // Tested for equality, so the button is tried on one frame only, the 60th spent in an
        // ended state. The counter returns to zero only when the manager changes.
        if (++endedFrames_ != kEndDelayFrames) break;
        const bool complete = level->currentGameState == GameManager::GameState::level_complete;
        const char* entryPoint = complete ? "OnTrigger_LoadNextLevel" : "OnTrigger_ReloadCurrentLevel";
        if (!pressButtonCalling(entryPoint))
            Log::error(std::string("autopilot: no button calling UiController.") + entryPoint + " in this level");
        break;
    }
    }
}

void Autopilot::steer(const game::PlayerController& car) {
    Input& input = engine_.input();
    // A button press needs a frame to lift before the steering finger goes down.
    if (!holding_) {
        if (input.pointerHeld() || input.pointerReleasedThisFrame()) return;
        const Vector2 screen{static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())};
        // Somewhere no interface element takes the press.
        for (const float height : {0.35f, 0.5f, 0.2f, 0.65f, 0.8f}) {
            const Vector2 spot{screen.x * 0.5f, screen.y * height};
            // If all five heights are taken, the finger stays up and the search runs again on the
            // next call.
            if (engine_.ui().pointerTargetAt(spot)) continue;
            pointer_ = spot;
            send(ReplayEvent::Kind::Down, pointer_);
            holding_ = true;
            return;
        }
        return;
    }

    const Transform& body = car.transform();
    const Vector3 aim = body.inverseTransformPoint(aimPoint(car.object()));
    // The heading error in the car's own space: an aim 1 to the side and 10 ahead is about 0.1
    // radians off, a third of full steering, so the finger moves about 1.3 pixels this frame. The
    // clamp caps the move at 4 pixels either way, even for an aim behind the car.
    const float steering = std::clamp(std::atan2(aim.x, aim.z) / kFullSteerAngle, -1.0f, 1.0f);
    pointer_.x += steering * kPixelsPerFullSteer;
    send(ReplayEvent::Kind::Move, pointer_);
}

Vector3 Autopilot::aimPoint(const SceneObject& car) {
    const Transform& body = car.transform();
    const BeachGirlController* nearest = nullptr;
    float nearestAhead = kGirlRangeAhead;
    for (size_t i = 0; i < girls_.size(); ++i) {
        const BeachGirlController* girl = girls_[i].get();
        if (!girl || !girl->object().activeInHierarchy() || !waitingForPickup(*girl, girlColliders_[i])) continue;
        const Vector3 local = body.inverseTransformPoint(girl->transform().position());
        // nearestAhead starts at the reach limit and shrinks to the distance of each girl
        // accepted, so one test serves both: after a girl at 30, one at 35 is passed over and one
        // at 12 takes her place.
        if (local.z < kGirlRangeMinAhead || local.z >= nearestAhead || std::abs(local.x) > kGirlRangeSide) continue;
        nearest = girl;
        nearestAhead = local.z;
    }
    if (nearest) return nearest->transform().position();
    for (const Ref<game::FinishGate>& ref : gates_)
        if (const game::FinishGate* gate = ref.get(); gate && gate->object().activeInHierarchy())
            return gate->transform().position();
    return body.position() + body.forward() * kGirlRangeAhead;
}

bool Autopilot::pressButtonCalling(std::string_view entryPoint) {
    for (Button* button : engine_.findAll<Button>()) {
        if (!button->interactable || !button->isActiveAndEnabled() || !callsEntryPoint(*button, entryPoint)) continue;
        const RectTransform* rect = button->object().getComponent<RectTransform>();
        const std::optional<Rect> area = rect ? rect->screenRect() : std::nullopt;
        // A tap is sent only when the hit test at the button's centre returns the button's own
        // object. A button that is covered, or has no screen rectangle, is clicked by name
        // instead, and if that is refused the next candidate is tried.
        if (!area || engine_.ui().pointerTargetAt(area->center()) != &button->object()) {
            // Not reachable by a tap where it is drawn: click it as a replay would.
            if (!engine_.ui().clickButton(button->object().name())) continue;
            if (listener_) listener_({.kind = ReplayEvent::Kind::Click, .name = button->object().name()});
        } else {
            send(ReplayEvent::Kind::Down, area->center());
            send(ReplayEvent::Kind::Up, area->center());
        }
        ++presses_;
        return true;
    }
    return false;
}

void Autopilot::releasePointer() {
    if (!holding_) return;
    send(ReplayEvent::Kind::Up, pointer_);
    holding_ = false;
}

void Autopilot::send(ReplayEvent::Kind kind, Vector2 position) {
    Input& input = engine_.input();
    UiSystem& ui = engine_.ui();
    switch (kind) {
    case ReplayEvent::Kind::Down:
        input.pointerDown(position);
        ui.pointerDown(position);
        break;
    case ReplayEvent::Kind::Move:
        input.pointerMove(position);
        ui.pointerMove(position);
        break;
    case ReplayEvent::Kind::Up:
        input.pointerUp(position);
        ui.pointerUp(position);
        break;
    default: return;
    }
    if (listener_) listener_({.kind = kind, .position = position});
}

} // namespace seaside
