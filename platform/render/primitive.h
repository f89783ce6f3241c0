// Shapes made at run time: a scene object ready to be seen and collided with, as if authored.
#pragma once

#include <string>

namespace seaside {

class Engine;
class SceneObject;
struct Scene;

// A unit cube at the origin of the scene (null: the active one, made when there is none): a
// MeshRenderer with the Box shape and a BoxCollider of size 1, both with their defaults (the
// default material; no body, so a static collider until a RigidBody is added). Live and active
// at once.
SceneObject& createCube(Engine& engine, std::string name = "Cube", Scene* scene = nullptr);

} // namespace seaside
