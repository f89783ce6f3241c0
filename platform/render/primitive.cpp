/*
 * Creates a scene object through the engine and gives it a box mesh and a box collider, handing
 * back the engine's object by reference.
 */
#include "platform/render/primitive.h"

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"

namespace seaside {

SceneObject& createCube(Engine& engine, std::string name, Scene* scene) {
    SceneObject& cube = engine.createObject(std::move(name), scene);
    cube.addComponent<MeshRenderer>().mesh = MeshKind::Box;
    cube.addComponent<BoxCollider>();
    return cube;
}

} // namespace seaside
