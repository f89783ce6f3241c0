// The inspector's marks in the game view: picking the object under a screen pixel, the outline of
// the selected object, the physics colliders and camera frustums, all as lines from the main
// camera drawn with Dear ImGui over the scene.
#pragma once

#include <optional>

#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "platform/window/inspector.h"

namespace seaside {

class Camera;
class Engine;
class SceneObject;

// The nearest object a ray from the main camera through the screen pixel meets: a collider hit
// by PhysicsWorld::raycast, or, nearer, the bounds of a visible renderer. Null without a main camera
// or when the ray meets nothing.
SceneObject* objectUnder(Engine& engine, Vector2 screen);

// The box around the object's visible renderers; none when nothing of it is drawn.
std::optional<Bounds> drawnBounds(const SceneObject& object);

void drawOutline(const InspectorView& view, const SceneObject& object);
void drawColliders(const InspectorView& view, Engine& engine);
void drawFrustums(const InspectorView& view, Engine& engine);

} // namespace seaside
