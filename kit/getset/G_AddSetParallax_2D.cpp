/*
 * Shifts a layer along x by a share of the camera's x, and moves its base when the camera gets too
 * far from it. onCreate has to run first, because it captures the base x and the width that
 * onFrame works from.
 */
#include "kit/getset/G_AddSetParallax_2D.h"

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace seaside::kit {

// The width is the own object's sprite's, in world units; the layer moved may be another object.
void G_AddSetParallax_2D::onCreate() {
    if (target) startPosition = target->transform().position().x;
    const SpriteRenderer* sprite = object().getComponent<SpriteRenderer>();
    // Without a sprite the width is 0, so the steps in onFrame add nothing and the base stays put.
    targetLength = sprite ? sprite->bounds().size.x : 0;
}

// The new start shows from the next frame on.
void G_AddSetParallax_2D::onFrame() {
    if (!target || !mainCam) return;
    const float camera = mainCam->transform().position().x;
    const float effect = parallaxEffect.Value();
    const Vector3 position = target->transform().position();
    target->transform().setPosition({startPosition + camera * effect, position.y, position.z});
    // Camera movement relative to the layer. With effect 0.5, start 0 and width 10, camera x 22
    // gives 11, which is over 10: start becomes 20 and the next frame puts the layer at 31.
    const float travelled = camera * (1 - effect);
    // At most one step is taken per frame, so a long camera jump is caught up over several frames.
    if (travelled > startPosition + targetLength)
        startPosition += 2 * targetLength;
    else if (travelled < startPosition - targetLength)
        startPosition -= 2 * targetLength;
}

void G_AddSetParallax_2D::reflect(TypeBuilder<G_AddSetParallax_2D>& type) {
    type.name("Tarvell.GetSet.G_AddSetParallax_2D").menu("_Tarvell/GetSet/G_AddSetParallax_2D");
    type.field("target", &G_AddSetParallax_2D::target).hint("HINT: Layer that is moved!");
    type.field("mainCam", &G_AddSetParallax_2D::mainCam).hint("HINT: Camera the layer follows!");
    type.field("parallaxEffect", &G_AddSetParallax_2D::parallaxEffect)
        .hint("HINT: 0 moves with the world, 1 moves with the camera!");
    type.field("startPosition", &G_AddSetParallax_2D::startPosition)
        .runtimeOnly()
        .hint("HINT: World x the layer starts from, set on creation!");
    type.field("targetLength", &G_AddSetParallax_2D::targetLength)
        .runtimeOnly()
        .hint("HINT: Width of the own sprite, set on creation!");
}

} // namespace seaside::kit
