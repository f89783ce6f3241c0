/*
 * Gathers the platform's types in a single function that names each one to the registry, grouped
 * by area from 3D physics to interface. Each entry is a call to the same template with a different
 * type, and the result is dropped, so the calls are made for their effect alone. The includes
 * above supply the types named in the list.
 */
#include "platform/platform_types.h"

#include "platform/animator.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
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
#include "platform/render_line_renderer.h"
#include "platform/render_material.h"
#include "platform/render_mesh_filter.h"
#include "platform/render_mesh_renderer.h"
#include "platform/render_skinned_mesh_renderer.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_mesh_text.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"
#include "platform/vehicle_input_controller.h"
#include "platform/wheel_collider.h"

namespace seaside {

// A new platform type needs a line in its group here and its header among the includes. The
// function takes no arguments and returns nothing, so a caller gets no report of what was
// registered.
void registerPlatformTypes() {
    // 3D physics
    Registry::typeOf<PhysicsMaterial>();
    Registry::typeOf<RigidBody>();
    Registry::typeOf<Collider>();
    Registry::typeOf<BoxCollider>();
    Registry::typeOf<SphereCollider>();
    Registry::typeOf<CapsuleCollider>();
    Registry::typeOf<MeshCollider>();
    Registry::typeOf<WheelCollider>();

    // Vehicles
    Registry::typeOf<VehicleController>();
    Registry::typeOf<VehicleInputController>();

    // 2D physics
    Registry::typeOf<RigidBody2D>();
    // Collider2D has no line of its own: it is abstract and declares no reflect function. The
    // three shapes each describe the inherited offset and isTrigger fields themselves, so a field
    // added to the base has to be added to all three reflect functions.
    Registry::typeOf<BoxCollider2D>();
    Registry::typeOf<CircleCollider2D>();
    Registry::typeOf<PolygonCollider2D>();

    // Rendering
    Registry::typeOf<Camera>();
    Registry::typeOf<Material>();
    Registry::typeOf<Renderer>();
    Registry::typeOf<MeshRenderer>();
    Registry::typeOf<SkinnedMeshRenderer>();
    Registry::typeOf<MeshFilter>();
    Registry::typeOf<LineRenderer>();

    // Animation
    Registry::typeOf<Animator>();

    // Audio
    Registry::typeOf<AudioClip>();
    Registry::typeOf<AudioSource>();

    // Interface
    Registry::typeOf<Canvas>();
    Registry::typeOf<RectTransform>();
    Registry::typeOf<Image>();
    Registry::typeOf<Button>();
    Registry::typeOf<Text>();
    Registry::typeOf<MeshText>();
}

} // namespace seaside
