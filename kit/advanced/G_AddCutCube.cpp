/*
 * Cut checks that the position falls within the box's width, then calls makePiece once for each
 * side of the cut. A piece spans from the cut to one end of the box, keeps its height and depth,
 * and gets its own rigid body. The box is only read, so a second trigger on an unchanged box adds
 * another pair.
 */
#include "kit/advanced/G_AddCutCube.h"

#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive.h"

namespace seaside::kit {
namespace {
constexpr float kPieceMass = 0.1f;
} // namespace

void G_AddCutCube::OnTriggerCutCube() {
    if (target) Cut(target->transform(), hitPosition.Value());
}

// Only the x of the position counts: the cut is a plane across the box's width.
bool G_AddCutCube::Cut(Transform& victim, const Vector3& position) {
    const Vector3 centre = victim.position();
    const float width = victim.localScale().x;
    const Vector3 cut{position.x, centre.y, centre.z};
    // Both points share y and z, so the distance is the x offset alone. A cut exactly on an end is
    // refused too, which rules out a piece of zero width.
    if (Vector3::distance(centre, cut) >= width * 0.5f) return false;
    const Vector3 half{width * 0.5f, 0, 0};
    makePiece(victim, cut, centre + half);
    makePiece(victim, cut, centre - half);
    return true;
}

void G_AddCutCube::makePiece(const Transform& victim, const Vector3& cut, const Vector3& end) {
    SceneObject& piece = createCube(engine(), "Cube", victim.object().scene());
    // A box 4 wide at x 0, cut at x 1, gives a piece 1 wide at 1.5 and one 3 wide at -0.5.
    piece.transform().setPosition((cut + end) * 0.5f);
    const Vector3 scale = victim.localScale();
    piece.transform().setLocalScale({(cut - end).length(), scale.y, scale.z});
    piece.addComponent<RigidBody>().setMass(kPieceMass);
    if (MeshRenderer* renderer = piece.getComponent<MeshRenderer>()) renderer->setMaterial(targetMaterial);
}

void G_AddCutCube::reflect(TypeBuilder<G_AddCutCube>& type) {
    type.name("Tarvell.Advanced.G_AddCutCube").menu("_Tarvell/Advanced/G_AddCutCube");
    type.field("target", &G_AddCutCube::target).hint("HINT: The box to cut!");
    type.field("targetMaterial", &G_AddCutCube::targetMaterial).hint("HINT: Material of both pieces!");
    type.field("hitPosition", &G_AddCutCube::hitPosition).hint("HINT: Where the box is cut, world!");
    type.field("hitRotation", &G_AddCutCube::hitRotation)
        .hint("HINT: Rotation of the hit, not read by the cut!");
    type.field("hitScale", &G_AddCutCube::hitScale).hint("HINT: Scale of the hit, not read by the cut!");
    type.entry("OnTriggerCutCube", &G_AddCutCube::OnTriggerCutCube);
}

} // namespace seaside::kit
