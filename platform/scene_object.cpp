/*
 * Implements the transform hierarchy and the scene object that carries it. Transforms store only
 * local values; world values are computed on each request by recursing through the parents, and
 * world setters convert back to local ones. Activation depends on an object's own flag and its
 * parent's state, so setParent and setActive compare the two and call the engine only when the
 * effective state changes. Components added to a live, active object are created and activated at
 * once, and otherwise are only stored.
 */
#include "platform/scene_object.h"

#include "platform/engine.h"
#include "platform/log.h"

#include <algorithm>

namespace seaside {

// ---- Transform ----------------------------------------------------------------------------------

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

void Transform::setPosition(const Vector3& position) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(position) : position;
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    // Normalizing at each level keeps rounding errors from building up along a deep chain.
    return (parent_->rotation() * localRotation_).normalized();
}

void Transform::setRotation(const Quaternion& rotation) {
    // World rotation is parent * local, so the parent's inverse goes on the left to recover the
    // local part.
    Quaternion local = parent_ ? parent_->rotation().inverse() * rotation : rotation;
    localRotation_ = local.normalized();
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // Scales multiply axis by axis and ignore rotation, so this does not describe the skew of a
    // rotated child under an unevenly scaled parent.
    return Vector3::scale(parent_->lossyScale(), localScale_);
}

Vector3 Transform::transformPoint(const Vector3& local) const {
    return position() + rotation() * Vector3::scale(lossyScale(), local);
}

// Undoes transformPoint in reverse order: position, rotation, then scale. An axis with zero scale
// has no inverse and gives 0 instead of a division by zero.
Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
    Vector3 unrotated = rotation().inverse() * (world - position());
    Vector3 scale = lossyScale();
    auto divide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {divide(unrotated.x, scale.x), divide(unrotated.y, scale.y), divide(unrotated.z, scale.z)};
}

void Transform::translate(const Vector3& delta, Space space) {
    Vector3 worldDelta = space == Space::Self ? rotation() * delta : delta;
    setPosition(position() + worldDelta);
}

void Transform::rotate(const Vector3& degrees, Space space) {
    Quaternion turn = Quaternion::euler(degrees);
    // Multiplying the turn on the right applies it about the object's own axes; on the left, about
    // the world's axes.
    if (space == Space::Self)
        localRotation_ = (localRotation_ * turn).normalized();
    else
        setRotation(turn * rotation());
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 forward = (target - position()).normalized();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (forward == Vector3::zero()) return;
    Vector3 right = Vector3::cross(worldUp, forward).normalized();
    // The cross product vanishes when worldUp is parallel to the view, as when looking straight up
    // with an up of (0, 1, 0); another axis then supplies the right vector.
    if (right == Vector3::zero()) right = Vector3::cross(Vector3::forward(), forward).normalized();
    Vector3 up = Vector3::cross(forward, right);
    // Quaternion from the basis (right, up, forward) as matrix columns.
    float trace = right.x + up.y + forward.z;
    // Each branch divides by four times a quaternion component known to be large, which avoids
    // dividing by nearly zero. An identity basis has trace 3, so s is 4 and w is 1; a half turn
    // about y has trace -1, takes the up.y branch and gets y = 1.
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(up.z - forward.y) / s, (forward.x - right.z) / s, (right.y - up.x) / s, 0.25f * s};
    } else if (right.x > up.y && right.x > forward.z) {
        float s = std::sqrt(1.0f + right.x - up.y - forward.z) * 2;
        q = {0.25f * s, (up.x + right.y) / s, (forward.x + right.z) / s, (up.z - forward.y) / s};
    } else if (up.y > forward.z) {
        float s = std::sqrt(1.0f + up.y - right.x - forward.z) * 2;
        q = {(up.x + right.y) / s, 0.25f * s, (forward.y + up.z) / s, (forward.x - right.z) / s};
    } else {
        float s = std::sqrt(1.0f + forward.z - right.x - up.y) * 2;
        q = {(forward.x + right.z) / s, (forward.y + up.z) / s, 0.25f * s, (right.y - up.x) / s};
    }
    setRotation(q);
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    // Walking up from the new parent also catches the object itself, and refuses a loop that would
    // make the recursive world getters run forever.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::error("'" + object_->name() + "' cannot become a child of its own subtree");
            return;
        }
    // World values and the active state must be read before detaching, because they depend on the
    // old parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = object_->activeInHierarchy_;

    Engine& engine = object_->engine();
    engine.detachFromParent(*object_);
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        // The whole subtree takes the new parent's scene, since each object stores its own scene
        // pointer.
        std::function<void(SceneObject&)> moveScene = [&](SceneObject& o) {
            o.scene_ = parent->object_->scene_;
            for (Transform* child : o.transform_.children_) moveScene(child->object());
        };
        moveScene(*object_);
    } else {
        engine.adoptAsRoot(*object_, object_->scene_);
    }

    // Without keepWorld the local values stay as they are, so the object shifts with its new
    // parent. For scale, a world value of 6 under a parent of 2 becomes a local 3; a zero parent
    // axis gives 0.
    if (keepWorld) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
        auto divide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
        localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
    }

    SceneObject& self = *object_;
    if (!self.live_) return;
    // Moving between two active parents changes nothing here, so neither engine call runs.
    bool nowActive = self.activeSelf_ && (!parent || parent->object_->activeInHierarchy_);
    if (wasActive && !nowActive) engine.deactivateTree(self);
    if (!wasActive && nowActive) engine.activateTree(self);
}

Transform* Transform::find(std::string_view childName) const {
    // Looks at direct children only and returns the first with that name.
    for (Transform* child : children_)
        if (child->object_->name() == childName) return child;
    return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// ---- SceneObject --------------------------------------------------------------------------------

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error("'" + name_ + "': layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    layer_ = layer;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // The flag is recorded even when nothing else happens: an object under an inactive parent is
    // already inactive in effect, and setParent reads the flag later.
    activeSelf_ = active;
    if (!live_) return;
    Transform* parent = transform_.parent_;
    if (parent && !parent->object_->activeInHierarchy_) return;
    if (active)
        engine_->activateTree(*this);
    else
        engine_->deactivateTree(*this);
}

Component& SceneObject::addComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.createComponent();
    // The type is set before the other overload runs, since that one may call onCreate straight
    // away.
    component->type_ = &type;
    return addComponent(std::move(component));
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    Component& added = *components_.emplace_back(std::move(component));
    added.object_ = this;
    if (live_ && activeInHierarchy_) {
        // The owner is already set and the component marked created before onCreate runs;
        // activation follows creation. `added` refers to the component itself rather than its slot
        // in the container.
        added.created_ = true;
        guarded(&added, [&] { added.onCreate(); });
        engine_->activateComponent(added);
    }
    return added;
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && type.isInstance(c.get())) return c.get();
    return nullptr;
}

} // namespace seaside
