// Collider: the base of every 3D collision shape on a scene object. A collider moves with the
// nearest RigidBody on its object or an ancestor; without one it is static.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/material.h"

namespace seaside {

class RigidBody;
struct ColliderRecord;

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger volume reports overlaps (onVolume...) and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // Null: the default surface (friction 0.6, no bounce).
    PhysicsMaterial* material() const { return material_; }
    void setMaterial(PhysicsMaterial* material) { material_ = material; }
    // The shape's centre in the object's local space.
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& center);

    // The body this collider moves with; null while static or out of the world.
    RigidBody* attachedRigidBody() const;
    // In the world: enabled, on an active object, with a usable shape.
    bool inWorld() const { return record_ != nullptr; }

    void onActivate() override;
    void onDeactivate() override;

    static void reflect(TypeBuilder<Collider>& type);

protected:
    // Only the concrete shapes are made.
    Collider() = default;
    // Copies the settings; the copy joins the world when its own object wakes.
    Collider(const Collider& other);

    // The settings every collider type shows, registered by each concrete type.
    template <class T> static void reflectCommon(TypeBuilder<T>& type) {
        type.field("isTrigger", &Collider::isTrigger_)
            .hint("A trigger volume: reports overlaps, pushes nothing");
        type.field("material", &Collider::material_).hint("Friction and bounciness; none: the default");
        type.field("center", &Collider::center_).hint("Centre of the shape in the object's local space");
    }
    // Derived setters call this after changing the shape.
    void shapeChanged();

private:
    friend class PhysicsBackend;

    bool isTrigger_ = false;
    PhysicsMaterial* material_ = nullptr;
    Vector3 center_;
    ColliderRecord* record_ = nullptr;
};

} // namespace seaside
