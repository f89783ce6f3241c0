#include "platform/platform_types.h"

#include "platform/engine.h"
#include "platform/physics_box_collider.h"
#include "platform/physics_capsule_collider.h"
#include "platform/physics_material.h"
#include "platform/physics_mesh_collider.h"
#include "platform/physics_rigid_body.h"
#include "platform/physics_sphere_collider.h"
#include "platform/physics2d_box_collider.h"
#include "platform/physics2d_circle_collider.h"
#include "platform/physics2d_polygon_collider.h"
#include "platform/physics2d_rigid_body.h"

namespace seaside {

void registerPlatformTypes() {
    // 3D physics
    Registry::typeOf<PhysicsMaterial>();
    Registry::typeOf<RigidBody>();
    Registry::typeOf<Collider>();
    Registry::typeOf<BoxCollider>();
    Registry::typeOf<SphereCollider>();
    Registry::typeOf<CapsuleCollider>();
    Registry::typeOf<MeshCollider>();

    // 2D physics
    Registry::typeOf<RigidBody2D>();
    Registry::typeOf<BoxCollider2D>();
    Registry::typeOf<CircleCollider2D>();
    Registry::typeOf<PolygonCollider2D>();
}

} // namespace seaside
