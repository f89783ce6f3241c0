/*
 * Drives one girl through her states: animated on the track, seated in the car, running with the
 * crowd, or thrown as a ragdoll. onCreate collects the bone colliders and bodies and switches them
 * off, so that EnableRegdoll can later swap the single body for them. Until she is seated, onFrame
 * repeats the trigger for currentAnimation and pushes her along if she walks. PlayerController
 * calls the public methods as she is collected, shown in a seat or knocked out. Seating hides her
 * own figure, and EnableRegdoll brings it back.
 */
#include "game/passengers/BeachGirlController.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/services/animator.h"
#include "platform/services/haptics.h"
#include "platform/ui/text.h"

#include <iterator>

namespace seaside::game {

namespace {

// Indexed by enumerator value, so the order must match the enum. Sitting is 6, which makes the
// count 7, and the asserts below stop the build if a name is added or dropped on one side.
constexpr const char* kAnimationTypeNames[] = {"Idle",  "Walk_1",  "Walk_2", "Walk_3",
                                               "Dance", "Running", "Sitting"};
constexpr const char* kDressTypeNames[] = {"Green", "Blue"};
static_assert(std::size(kAnimationTypeNames) == BeachGirlController::kAnimationTypeCount);
static_assert(std::size(kDressTypeNames) == BeachGirlController::kDressTypeCount);

// Every trigger the girls' state machine knows, in the order they are cleared.
constexpr const char* kClearedTriggers[] = {"Walk_1",     "Walk_2",    "Walk_3",
                                            "anim_dance", "anim_idle", "anim_run"};

struct SeatPose {
    const char* trigger;
    Vector3 localPosition;
    Vector3 localEulerAngles;
};
// The index is the seat number PlayerController passes in: 0 is the centre, 1 the right, 2 the
// left. Positions and angles are local to the car, which is her parent by then.
constexpr SeatPose kSeatPoses[] = {
    {"anim_sit_center", {0.0f, -1.0f, -1.5f}, {0.0f, -5.0f, 0.0f}},
    {"anim_sit_right", {1.4f, -0.75f, -1.0f}, {0.0f, 0.0f, 0.0f}},
    {"anim_sit_left", {-1.5f, -0.75f, -1.0f}, {0.0f, 0.0f, 0.0f}},
};

constexpr Vector3 kCounterRaisedPosition{0.0f, 2.25f, 0.0f};
// The counter rises for 0.5 s, waits 0.25 s and fades for 0.2 s, so it is gone about 0.95 s after
// it appears.
constexpr float kCounterRiseSeconds = 0.5f;
constexpr float kCounterFadeDelay = 0.25f;
constexpr float kCounterFadeSeconds = 0.2f;

// Upward launch speeds of the ragdoll bones: 7 to 11 units per second, whole numbers.
constexpr int32_t kLaunchSpeedMin = 7;
constexpr int32_t kLaunchSpeedMax = 11;

// The active objects of the subtree, the root included, depth-first.
template <class T> void collectActive(SceneObject& root, std::vector<Ref<T>>& found) {
    // An inactive object ends the walk here, so its whole branch is skipped.
    if (!root.activeInHierarchy()) return;
    for (T* component : root.getComponents<T>())
        found.emplace_back(component);
    for (Transform* child : root.transform().children())
        collectActive(child->object(), found);
}

// The body mesh and the other parts of the figure drawn on the ragdoll's bones (the head): a
// seated girl is shown by the car's own model, so none of her figure may show through the car.
void showFigure(SkinnedMeshRenderer* body, SceneObject* bones, bool shown) {
    if (body) body->setEnabled(shown);
    if (!bones) return;
    std::vector<Ref<Renderer>> parts;
    // Parts are disabled as renderers while their objects stay active, so a later call with shown
    // true finds them again.
    collectActive(*bones, parts);
    for (const Ref<Renderer>& part : parts)
        if (part) part->setEnabled(shown);
}

} // namespace

void BeachGirlController::onCreate() {
    if (counterCanvas) counterCanvas->setActive(false);
    if (spawn_VFX) spawn_VFX->setActive(false);

    // A value other than Blue falls to dress_red, the material used for Green.
    Material* dress = currentDress == DressType::Blue ? dress_blue : dress_red;
    if (renderer && dress) renderer->setMaterial(dress);

    // Emptied first so that a repeated creation does not list the bones twice. Without a
    // regdollRoot both lists stay empty and the later loops over them do nothing.
    collidersList.clear();
    rigidbodyList.clear();
    if (regdollRoot) {
        collectActive(*regdollRoot, collidersList);
        collectActive(*regdollRoot, rigidbodyList);
    }

    // Ragdoll off: the girl moves as one body until she is knocked out.
    if (auto* own = object().getComponent<Collider>()) own->setEnabled(true);
    if (animator) animator->setEnabled(true);
    for (const Ref<Collider>& bone : collidersList)
        if (bone) bone->setEnabled(false);
    // Kinematic bones follow the animation instead of being moved by forces and gravity.
    for (const Ref<RigidBody>& bone : rigidbodyList)
        if (bone) bone->setIsKinematic(true);
}

void BeachGirlController::onFrame() {
    Animator* anim = animator.get();
    if (!anim) return;
    switch (currentAnimation) {
    case AnimationType::Idle:
        anim->SetTrigger("anim_idle");
        break;
    case AnimationType::Walk_1:
    case AnimationType::Walk_2:
    case AnimationType::Walk_3: {
        RigidBody* body = rigidbody.get();
        if (!body) break;
        static constexpr const char* kWalkTriggers[] = {"anim_walk_1", "anim_walk_2", "anim_walk_3"};
        // Turns the enumerator into an index from 0: Walk_2 is 2, less 1 for Walk_1, giving 1 and
        // "anim_walk_2". This relies on the three walks being consecutive in the enum.
        const auto walk =
            static_cast<int32_t>(currentAnimation) - static_cast<int32_t>(AnimationType::Walk_1);
        anim->SetTrigger(kWalkTriggers[walk]);
        // The whole velocity is replaced on each walking frame, which holds a steady pace along
        // her facing; the default walkSpeed of 0 keeps her on the spot.
        body->setVelocity(transform().forward() * walkSpeed);
        break;
    }
    case AnimationType::Dance:
        anim->SetTrigger("anim_dance");
        break;
    case AnimationType::Running:
    // Nothing is repeated for these two: the sitting trigger is fired once by
    // Trigger_SittingAnimation.
    case AnimationType::Sitting:
        break;
    }
}

void BeachGirlController::Trigger_SittingAnimation(int32_t index, SceneObject& girl, SceneObject& child) {
    enableFollowingPlayer = false;
    clearTriggers();
    // Stops physics from moving her own body while she rides as a child of the car.
    if (rigidbody) rigidbody->setIsKinematic(true);
    // From here onFrame no longer raises idle, walk or dance triggers or sets a walking velocity,
    // which would fight the seat pose.
    currentAnimation = AnimationType::Sitting;

    child.transform().setLocalPosition(Vector3::zero());
    // The car shows its own seated model instead.
    showFigure(meshRenderer.get(), regdollRoot.get(), false);

    // An index outside the table leaves her hidden and marked as sitting, but without a pose or a
    // seat position.
    if (index < 0 || index >= static_cast<int32_t>(std::size(kSeatPoses))) return;
    const SeatPose& pose = kSeatPoses[index];
    if (animator) animator->SetTrigger(pose.trigger);
    girl.transform().setLocalPosition(pose.localPosition);
    girl.transform().setLocalEulerAngles(pose.localEulerAngles);
}

void BeachGirlController::Trigger_Run() {
    clearTriggers();
    // PlayerController tests this flag before sending a girl to the crowd, so one who already runs
    // is not added again.
    enableFollowingPlayer = true;
    if (animator) animator->SetTrigger("anim_run");
}

// Swaps the animated single body for the simulated bones. The animator goes off first, as it would
// otherwise keep posing the bones that physics is about to move.
void BeachGirlController::EnableRegdoll() {
    if (animator) animator->setEnabled(false);
    // Her own body and collider drop out of the simulation, leaving the bones to collide and fly.
    if (rigidbody) rigidbody->setIsKinematic(true);
    if (auto* own = object().getComponent<Collider>()) own->setEnabled(false);
    // Undoes the hiding done when she was seated; without it the ragdoll would fly unseen.
    showFigure(meshRenderer.get(), regdollRoot.get(), true);

    engine().haptics().play(HapticKind::Light);
    if (counterCanvas) counterCanvas->setActive(false);

    for (const Ref<Collider>& bone : collidersList)
        if (bone) bone->setEnabled(true);
    for (const Ref<RigidBody>& bone : rigidbodyList) {
        if (!bone) continue;
        // Must come before the velocity, because a kinematic body is not driven by the velocity it
        // is given.
        bone->setIsKinematic(false);
        // The upper bound is exclusive for whole numbers, hence the + 1 that lets 11 be drawn.
        // Bones draw separately, so they leave at different speeds and the figure tumbles.
        const int32_t speed = engine().random().range(kLaunchSpeedMin, kLaunchSpeedMax + 1);
        bone->setVelocity({0.0f, static_cast<float>(speed), 0.0f});
    }
}

void BeachGirlController::EnableCounterText() {
    SceneObject* canvas = counterCanvas.get();
    if (!canvas) return;
    canvas->setActive(true);

    TweenSettings rise;
    rise.ease = AnimEaseType::easeOutBack;
    rise.owner = this;
    // The fade starts from the end of the rise, so the two tweens run one after the other.
    rise.onComplete = [this] { fadeCounterText(); };
    engine().tweens().to(TweenProperty::LocalPosition, *canvas, kCounterRaisedPosition, kCounterRiseSeconds,
                         rise);
}

void BeachGirlController::fadeCounterText() {
    Text* text = counterText.get();
    if (!text) return;
    TweenSettings fade;
    fade.delay = kCounterFadeDelay;
    fade.owner = this;
    // The target is a vector even for alpha; zero means fully transparent. The canvas itself stays
    // active until EnableRegdoll turns it off.
    engine().tweens().to(TweenProperty::TextAlpha, text->object(), Vector3::zero(), kCounterFadeSeconds,
                         fade);
}

void BeachGirlController::clearTriggers() {
    // Triggers stay set until a transition consumes them, so leftovers are cleared before a new
    // state is requested.
    if (!animator) return;
    for (const char* trigger : kClearedTriggers)
        animator->ResetTrigger(trigger);
}

void BeachGirlController::reflect(TypeBuilder<BeachGirlController>& type) {
    using T = BeachGirlController;
    type.name("BeachGirlController");
    type.field("animator", &T::animator).hint("HINT: Animation state machine of the girl!");
    type.field("meshRenderer", &T::meshRenderer).hint("HINT: Body mesh, hidden while she sits in the car!");
    type.field("currentAnimation", &T::currentAnimation)
        .enumNames(kAnimationTypeNames)
        .hint("HINT: Animation she starts with!");
    type.field("walkSpeed", &T::walkSpeed).hint("HINT: Forward speed while walking, units per second!");
    type.field("rigidbody", &T::rigidbody).hint("HINT: The girl's own rigid body!");
    type.field("currentDress", &T::currentDress).enumNames(kDressTypeNames).hint("HINT: Dress colour!");
    type.field("renderer", &T::renderer).hint("HINT: Renderer that wears the dress material!");
    type.field("dress_red", &T::dress_red).hint("HINT: Dress material for Green!");
    type.field("dress_blue", &T::dress_blue).hint("HINT: Dress material for Blue!");
    type.field("regdollRoot", &T::regdollRoot).hint("HINT: Root of the ragdoll bones!");
    type.field("spawn_VFX", &T::spawn_VFX).hint("HINT: Effect shown when she joins the crowd!");
    type.field("counterCanvas", &T::counterCanvas).hint("HINT: Floating counter!");
    type.field("counterText", &T::counterText).hint("HINT: Text of the floating counter!");
    // Both bone lists are rebuilt by onCreate, so they are marked as run-time data.
    type.field("collidersList", &T::collidersList)
        .hint("HINT: Ragdoll colliders, found on creation!")
        .runtimeOnly();
    type.field("rigidbodyList", &T::rigidbodyList)
        .hint("HINT: Ragdoll bodies, found on creation!")
        .runtimeOnly();
    type.field("enableFollowingPlayer", &T::enableFollowingPlayer).runtimeOnly();
}

} // namespace seaside::game
