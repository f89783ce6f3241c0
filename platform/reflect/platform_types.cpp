/*
 * Puts the engine's own component and asset types into the global registry, one family at a time.
 * Each inner block opens a family guard, then requests one type after another; the first request
 * for a type builds its description and files it under the family open at that moment. The end of
 * the block closes that family before the next one opens. The sequence of blocks and calls
 * therefore sets the order in which new families and newly met types are listed.
 */
#include "platform/reflect/platform_types.h"

#include "platform/services/animator.h"
#include "platform/audio/clip.h"
#include "platform/audio/source.h"
#include "platform/render/camera.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/material.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#ifndef SEASIDE_NO_NAVIGATION
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_modifier.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_mesh_surface.h"
#endif
#include "platform/physics2d/box_collider.h"
#include "platform/physics2d/circle_collider.h"
#include "platform/physics2d/polygon_collider.h"
#include "platform/physics2d/rigid_body.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/mesh_text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/physics/vehicle_input_controller.h"
#include "platform/physics/wheel_collider.h"

namespace seaside {

// The references that typeOf returns are dropped, since only the side effect of a type's first
// request matters. A type requested earlier elsewhere keeps the family and place it got then, so
// the grouping below holds only if this runs before other code asks for these types.
void registerPlatformTypes() {
    {
        // The guard needs a name: an unnamed temporary would be destroyed at the end of this
        // statement, and the types after it would be filed under the family that was open before.
        const Registry::Family family("engine-physics", "Engine: 3D physics");
        Registry::typeOf<PhysicsMaterial>();
        Registry::typeOf<RigidBody>();
        Registry::typeOf<Collider>();
        Registry::typeOf<BoxCollider>();
        Registry::typeOf<SphereCollider>();
        Registry::typeOf<CapsuleCollider>();
        Registry::typeOf<MeshCollider>();
        Registry::typeOf<WheelCollider>();
    }
    {
        const Registry::Family family("engine-vehicles", "Engine: vehicles");
        Registry::typeOf<VehicleController>();
        Registry::typeOf<VehicleInputController>();
    }
    {
        const Registry::Family family("engine-physics2d", "Engine: 2D physics");
        Registry::typeOf<RigidBody2D>();
        Registry::typeOf<BoxCollider2D>();
        Registry::typeOf<CircleCollider2D>();
        Registry::typeOf<PolygonCollider2D>();
    }
#ifndef SEASIDE_NO_NAVIGATION
    {
        // The same macro guards the navigation includes at the top, so the two conditions have to
        // change together. When it is defined, this function adds neither the family nor its
        // types.
        const Registry::Family family("engine-navigation", "Engine: navigation");
        Registry::typeOf<NavMeshSurface>();
        Registry::typeOf<NavMeshModifier>();
        Registry::typeOf<NavMeshObstacle>();
        Registry::typeOf<NavMeshAgent>();
    }
#endif
    {
        const Registry::Family family("engine-render", "Engine: rendering");
        Registry::typeOf<Camera>();
        Registry::typeOf<Material>();
        Registry::typeOf<RenderSettings>();
        Registry::typeOf<Model>();
        Registry::typeOf<Renderer>();
        Registry::typeOf<MeshRenderer>();
        Registry::typeOf<SkinnedMeshRenderer>();
        Registry::typeOf<MeshFilter>();
        Registry::typeOf<LineRenderer>();
        Registry::typeOf<Texture>();
        Registry::typeOf<SpriteRenderer>();
        Registry::typeOf<ParticleSystem>();
    }
    {
        const Registry::Family family("engine-animation", "Engine: animation");
        Registry::typeOf<Animator>();
    }
    {
        const Registry::Family family("engine-audio", "Engine: audio");
        Registry::typeOf<AudioClip>();
        Registry::typeOf<AudioSource>();
    }
    {
        // A new type belongs inside one of these blocks; a call placed between them would file it
        // under the caller's open family, or none.
        const Registry::Family family("engine-ui", "Engine: interface");
        Registry::typeOf<Canvas>();
        Registry::typeOf<RectTransform>();
        Registry::typeOf<Image>();
        Registry::typeOf<Button>();
        Registry::typeOf<Text>();
        Registry::typeOf<MeshText>();
    }
}

} // namespace seaside
