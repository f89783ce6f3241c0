/*
 * Keeps a crowd of girls in rows behind the car. AddAsFollowGirl lists a girl and hands her to
 * placeGirl, which calls makeRow when the current row is full or gone, then parents her to the row
 * and lets her grow. Each row moves through its own FollowContainer; the physics step here only
 * turns the girls, following the order of girlsList. The current row, its size and its fill index
 * carry over from one placement to the next.
 */
#include "game/crowd/GirlsContainer.h"

#include "game/crowd/FollowContainer.h"
#include "game/passengers/BeachGirlController.h"
#include "game/player/PlayerController.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <string>

namespace seaside::game {

namespace {

// How fast a crowd girl turns towards the one ahead of her.
constexpr float kTurnDegreesPerSecond = 20.0f;
constexpr Vector3 kJoinedScale{2.25f, 2.25f, 2.25f};
constexpr float kGrowSeconds = 0.15f;
// Holds even while containerItemLimit is 0, so a row has room for a middle girl and one beside
// her.
constexpr int32_t kSmallestRow = 2;

} // namespace

Ref<GirlsContainer> GirlsContainer::instance_;

void GirlsContainer::onCreate() {
    instance_ = this;
    player = engine().findFirst<PlayerController>();
    containerList.clear();
}

void GirlsContainer::onPhysicsStep() {
    // The turn is limited by time: 20 degrees per second over a step of 0.02 s allows 0.4 degrees.
    const float maxDegrees = kTurnDegreesPerSecond * engine().time().deltaTime;
    for (size_t i = 0; i < girlsList.size(); ++i) {
        SceneObject* girl = girlsList[i].get();
        if (!girl) continue;
        // Each girl turns after the one ahead of her; the first one after the car.
        const Transform* leader = nullptr;
        if (i == 0) {
            if (PlayerController* car = player.get()) leader = &car->transform();
        } else if (SceneObject* ahead = girlsList[i - 1].get()) {
            leader = &ahead->transform();
        }
        // With the car or the girl ahead gone, she keeps her rotation instead of turning after
        // someone further ahead.
        if (!leader) continue;
        Transform& own = girl->transform();
        own.setRotation(rotateTowards(own.rotation(), leader->rotation(), maxDegrees));
    }
}

void GirlsContainer::AddAsFollowGirl(SceneObject& target) {
    // Adding a girl twice changes nothing; otherwise she would use up a second place and stand in
    // the turning order twice.
    if (std::find(girlsList.begin(), girlsList.end(), &target) != girlsList.end()) return;
    target.setActive(true);
    girlsList.emplace_back(&target);
    placeGirl(target);
}

// Takes her out of the turning order only. She keeps her parent, and her place in the row stays
// used because containerItemIndex is not lowered.
void GirlsContainer::RemoveAsFollowGirl(SceneObject* target) {
    if (!target) return;
    if (auto it = std::find(girlsList.begin(), girlsList.end(), target); it != girlsList.end())
        girlsList.erase(it);
}

void GirlsContainer::placeGirl(SceneObject& girl) {
    // Both counters start at 0, so the first girl already makes a row. In a row of 2 she takes
    // place 1 and the next girl place 2; the third finds 2 >= 2 and opens a new row.
    if (containerItemIndex >= containerItemCount || !currentContainer) {
        containerItemIndex = 0;
        containerItemCount = 0;
        makeRow();
    }
    const int32_t place = ++containerItemIndex;

    Random& random = engine().random();
    Vector3 position;
    switch (place) {
    case 1:
        position.x = random.range(-randomOffset.x, randomOffset.x);
        break;
    case 2:
        // Kept in a field because the third girl comes in a later call: with the default gap, 1
        // puts the second girl at +1.5 and the third at -1.5.
        randomXindex = random.range(1, 3);
        position.x = randomXindex == 1 ? containerItemGap : -containerItemGap;
        position.z = random.range(-randomOffset.z, randomOffset.z);
        break;
    case 3:
        // The side the second girl left free.
        position.x = randomXindex == 1 ? -containerItemGap : containerItemGap;
        position.z = random.range(-randomOffset.z, randomOffset.z);
        break;
    default:
        break;
    }

    // A kinematic body is not moved by forces, so she stays with the row that carries her.
    if (auto* body = girl.getComponent<RigidBody>()) body->setIsKinematic(true);
    Transform& placed = girl.transform();
    placed.setParent(&currentContainer->transform());
    placed.setLocalRotation(transform().rotation());
    placed.setLocalPosition(Vector3::zero());
    placed.setLocalPosition(position);

    Ref<BeachGirlController> controller = girl.getComponent<BeachGirlController>();
    if (controller && controller->spawn_VFX) controller->spawn_VFX->setActive(true);

    // The car has shrunk her to nothing; she grows into her place, then shows her counter.
    TweenSettings grow;
    grow.ease = AnimEaseType::easeOutBack;
    grow.owner = this;
    // The callback holds its own handle and tests it again, since she may be destroyed before the
    // growth ends.
    grow.onComplete = [controller] {
        if (controller) controller->EnableCounterText();
    };
    engine().tweens().to(TweenProperty::LocalScale, girl, kJoinedScale, kGrowSeconds, grow);
}

void GirlsContainer::makeRow() {
    // The upper bound of the whole-number range is exclusive, hence the + 1: a limit of 3 gives
    // range(2, 4), a row of 2 or 3, and a limit of 0 gives a row of 2.
    containerItemCount =
        engine().random().range(kSmallestRow, std::max(containerItemLimit, kSmallestRow) + 1);

    SceneObject& row = engine().createObject("Container_" + std::to_string(containerCount), object().scene());
    currentContainer = &row;
    containerList.emplace_back(&row);

    FollowContainer& follower = row.addComponent<FollowContainer>();
    follower.smoothSpeed = followSmooth;
    // With a containerGap of 0.75 and a z of 0.1 the jitter runs from -0.1 to 0.2, so the row
    // trails by 0.65 to 0.95.
    const float jitter = engine().random().range(-randomOffset.z, 2.0f * randomOffset.z);
    follower.offset = {0.0f, 0.0f, -(containerGap + jitter)};
    // After rows A, B and C, A follows B, B follows C, and C follows the crowd root.
    follower.target = &object();

    // The new row goes to the head of the chain: the row made before it now trails it.
    if (containerList.size() >= 2)
        if (SceneObject* previous = containerList[containerList.size() - 2].get())
            if (auto* previousFollower = previous->getComponent<FollowContainer>())
                previousFollower->target = &row;

    row.transform().setPosition(transform().position());
    ++containerCount;
}

void GirlsContainer::reflect(TypeBuilder<GirlsContainer>& type) {
    using T = GirlsContainer;
    type.name("GirlsContainer");
    type.field("containerGap", &T::containerGap).hint("HINT: Distance between a row and its leader!");
    type.field("containerItemGap", &T::containerItemGap)
        .hint("HINT: Side distance of a row's second and third girl!");
    type.field("containerItemLimit", &T::containerItemLimit).hint("HINT: Largest row size!");
    type.field("followSmooth", &T::followSmooth)
        .hint("HINT: Per-frame side and height smoothing of the rows!");
    type.field("randomOffset", &T::randomOffset)
        .hint("HINT: x: side jitter of a row's first girl; z: depth jitter!");
    type.field("girlsList", &T::girlsList).hint("HINT: Crowd girls in joining order!").runtimeOnly();
    type.field("player", &T::player).hint("HINT: The car, found on creation!").runtimeOnly();
    type.field("containerList", &T::containerList).hint("HINT: Rows in creation order!").runtimeOnly();
    type.field("currentContainer", &T::currentContainer).hint("HINT: Row being filled!").runtimeOnly();
    type.field("containerCount", &T::containerCount).hint("HINT: Rows made so far!").runtimeOnly();
    type.field("containerItemCount", &T::containerItemCount)
        .hint("HINT: Size of the current row!")
        .runtimeOnly();
    type.field("containerItemIndex", &T::containerItemIndex)
        .hint("HINT: Girls placed in the current row!")
        .runtimeOnly();
    type.field("randomXindex", &T::randomXindex)
        .hint("HINT: Side the second girl of the current row took!")
        .runtimeOnly();
    type.entry("RemoveAsFollowGirl", &T::RemoveAsFollowGirl);
}

} // namespace seaside::game
