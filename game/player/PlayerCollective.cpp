/*
 * Plays the collection of a pickup as two chained tweens, a rise and then a shrink with a light
 * haptic, started from OnTriggerDetectedPlayerHit.
 */
#include "game/player/PlayerCollective.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/services/haptics.h"

namespace seaside::game {

void PlayerCollective::OnTriggerDetectedPlayerHit() {
    // Switched off before the flight so that the pickup cannot be hit again on its way up.
    if (Collider* collider = object().getComponent<Collider>()) collider->setEnabled(false);
    startRoutine(flyAway());
}

// Up, then shrink away; the pickup stays in the scene, hidden at scale 0.
Routine PlayerCollective::flyAway() {
    TweenSettings rise{.ease = AnimEaseType::easeInSine, .owner = this};
    rise.onComplete = [this] {
        engine().tweens().to(TweenProperty::LocalScale, object(), Vector3::zero(), 0.15f,
                             {.delay = 0.05f, .ease = AnimEaseType::easeOutSine, .owner = this});
        engine().haptics().play(HapticKind::Light);
    };
    // The move is relative: a pickup at height 1 ends at 8. The rise takes 0.2 s, then 0.05 s of
    // delay and 0.15 s of shrinking end the effect at 0.4 s, within the wait below.
    engine().tweens().by(TweenProperty::Position, object(), {0.0f, 7.0f, 0.0f}, 0.2f, std::move(rise));
    co_await seconds(1.0f);
}

void PlayerCollective::reflect(TypeBuilder<PlayerCollective>& type) {
    type.name("PlayerCollective");
    type.entry("OnTriggerDetectedPlayerHit", &PlayerCollective::OnTriggerDetectedPlayerHit);
}

} // namespace seaside::game
