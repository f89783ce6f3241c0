/*
 * Implements the tree of transforms and the scene objects they belong to. A transform stores its
 * position, rotation and scale relative to its parent; world values are worked out on each call by
 * walking up parent_, so moving an ancestor needs no update below it. Changes of parent and of the
 * active flag are checked here, then handed to the Engine, which links objects and activates or
 * deactivates whole subtrees. That happens just for live_ objects; on others the flag is merely
 * recorded.
 */
#include "platform/core/scene_object.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <mutex>
#include <set>

namespace seaside {

// ---- Transform ----------------------------------------------------------------------------------

Vector3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

// Where a scale in the parent chain is 0, the position cannot be reached along that axis and the
// local coordinate becomes 0.
void Transform::setPosition(const Vector3& position) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(position) : position;
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    // Normalised at every level, so rounding errors in length do not build up along a deep chain.
    return Quaternion::normalizedProduct(parent_->rotation(), localRotation_);
}

void Transform::setRotation(const Quaternion& rotation) {
    // Solves parent * local = rotation for local, hence the parent's inverse on the left.
    localRotation_ = parent_ ? Quaternion::normalizedProduct(parent_->rotation().inverse(), rotation) : rotation.normalized();
}

// Multiplies scales part by part and ignores the rotations between them, so it is inexact under
// uneven scales. With a parent scale of (2, 1, 1) and a child turned 90 degrees about z, it gives
// x = 2, though the child's x axis lies along the parent's y and is not stretched.
Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return Vector3::scale(parent_->lossyScale(), localScale_);
}

// Through each transform of the chain in turn, so the result is exact for any scale.
Vector3 Transform::transformPoint(const Vector3& local) const {
    // Scale, then rotation, then offset. With scale 2, a turn of 90 degrees about y and position
    // (0, 0, 5), the point (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then (0, 0, 3).
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::scale(localScale_, local);
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
    // Undoes transformPoint in reverse: the ancestors from the root down, then this offset,
    // rotation and scale.
    Vector3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vector3 unrotated = localRotation_.inverse() * (inParent - localPosition_);
    // A zero scale flattens an axis; points on it read 0 there.
    auto divide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
            divide(unrotated.z, localScale_.z)};
}

void Transform::translate(const Vector3& delta, Space space) {
    // A Self delta is turned but not scaled, so its length stays in world units.
    Vector3 worldDelta = space == Space::Self ? rotation() * delta : delta;
    setPosition(position() + worldDelta);
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 direction = target - position();
    // A target closer than 0.00001 gives no direction; the rotation stays as it was.
    if (direction.normalized() == Vector3::zero()) return;
    setRotation(Quaternion::lookRotation(direction, worldUp));
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (object_->destroyed_ || (parent && parent->object_->destroyed_)) {
        Log::error("'" + object_->name() + "' cannot be re-parented: " +
                   (object_->destroyed_ ? "it is" : "its new parent '" + parent->object_->name() + "' is") +
                   " being destroyed");
        return;
    }
    // A loop of parents would make every walk up the tree endless. The walk starts at the new
    // parent itself, so parenting to oneself is refused too.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::error("'" + object_->name() + "' cannot become a child of its own subtree");
            return;
        }
    // Read before detaching, since these values depend on the old parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = object_->activeInHierarchy_;

    Engine& engine = object_->engine();
    engine.detachFromParent(*object_);
    if (parent) {
        engine.attachChild(*object_, *parent);
    } else {
        engine.adoptAsRoot(*object_, object_->scene_);
    }

    if (keepWorld) {
        // The setters convert through parent_, so they must run after the new link is made. A
        // world scale of 6 under a parent scale of 2 gives a local 3; under a parent scale of 0 it
        // gives 0.
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
        auto divide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
        localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
    }

    // Comes last, so activation finds the object in its final place. A move between two active
    // parents triggers neither call.
    SceneObject& self = *object_;
    if (!self.live_) return;
    bool nowActive = self.activeSelf_ && (!parent || parent->object_->activeInHierarchy_);
    if (wasActive && !nowActive) engine.deactivateTree(self);
    if (!wasActive && nowActive) engine.activateTree(self);
}

const std::vector<Transform*>& Transform::noChildren() {
    // Never destroyed: objects may be asked for their children during exit.
    static const std::vector<Transform*>& none = *new std::vector<Transform*>();
    return none;
}

// Looks at direct children only; the first with the name wins.
Transform* Transform::find(std::string_view childName) const {
    for (Transform* child : children())
        if (child->object_->name() == childName) return child;
    return nullptr;
}

// Starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// ---- SceneObject --------------------------------------------------------------------------------

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {
    // Looked up once and kept, so later objects skip the lock and the search.
    static const std::string* const untagged = internTag("Untagged");
    tag_ = untagged;
}

// Equal texts give the same pointer, so tags can be compared by address.
const std::string* SceneObject::internTag(std::string_view tag) {
    // Never freed, so every object's tag stays valid until exit; set nodes do not move. Shared
    // by the engines of every thread.
    static std::set<std::string, std::less<>>& tags = *new std::set<std::string, std::less<>>();
    static std::mutex& guard = *new std::mutex;
    const std::lock_guard lock(guard);
    auto it = tags.find(tag);
    if (it == tags.end()) it = tags.emplace(tag).first;
    return &*it;
}

SceneObject::~SceneObject() = default;

// Without the first test, an object in no scene would count as kept while keptScene_ is empty.
bool SceneObject::keptAcrossLoads() const {
    return scene_ && scene_ == engine_->keptScene_.get();
}

std::string SceneObject::toString() const {
    return name_ + " (SceneObject)";
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error("'" + name_ + "': layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    layer_ = static_cast<uint8_t>(layer);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!live_) return;
    Transform* parent = transform_.parent_;
    // Under an inactive parent the object is inactive either way, so only its own flag changes.
    if (parent && !parent->object_->activeInHierarchy_) return;
    if (active)
        engine_->activateTree(*this);
    else
        engine_->deactivateTree(*this);
}

Component& SceneObject::addComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.createComponent();
    // Set before the component is attached, so onCreate can already rely on it.
    component->type_ = &type;
    return addComponent(std::move(component));
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    // Refers to the component, not to its slot in the list, so it stays valid if onCreate adds
    // further components.
    Component& added = *components_.emplace_back(std::move(component));
    added.object_ = this;
    // On an object that is not live or not active, neither onCreate nor activation happens here.
    if (live_ && activeInHierarchy_) {
        added.created_ = true;
        guarded(&added, [&] { added.onCreate(); });
        engine_->activateComponent(added);
    }
    return added;
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
    // Goes in the order of adding; components marked destroyed may still be listed and are passed
    // over.
    for (const auto& c : components_)
        if (!c->destroyed_ && type.isInstance(c.get())) return c.get();
    return nullptr;
}

} // namespace seaside
