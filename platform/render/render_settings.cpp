/*
 * Finds a build's drawing settings among its assets and registers their fields with ranges and
 * hints. The lookup only reads the library and returns a pointer to an asset it holds, so callers
 * must not delete the result and must handle null.
 */
#include "platform/render/render_settings.h"

#include "platform/core/engine.h"

namespace seaside {

// Walks the library in its iteration order and stops at the first asset whose dynamic type is
// RenderSettings or derives from it, so further ones are ignored. The cast yields null for other
// assets, which are passed over.
const RenderSettings* RenderSettings::of(const AssetLibrary& assets) {
    for (const auto& [name, asset] : assets.all())
        if (auto* settings = dynamic_cast<const RenderSettings*>(asset.get())) return settings;
    return nullptr;
}

void RenderSettings::reflect(TypeBuilder<RenderSettings>& type) {
    type.name("Seaside.Rendering.RenderSettings");
    type.field("shadows", &RenderSettings::shadows).hint("The sun casts shadows");
    type.field("shadowMapSize", &RenderSettings::shadowMapSize).range(256, 8192).hint("Shadow map side in texels");
    type.field("shadowDistance", &RenderSettings::shadowDistance)
        .range(1, 10000)
        .hint("Side of the area around the view that shadows cover, world units");
    type.field("hemisphereAmbient", &RenderSettings::hemisphereAmbient)
        .hint("Ambient light from the sky above and the ground below");
    type.field("skyLight", &RenderSettings::skyLight).hint("Ambient light on faces turned up");
    type.field("groundLight", &RenderSettings::groundLight).hint("Ambient light on faces turned down");
    type.field("fog", &RenderSettings::fog).hint("Far things fade into the camera's background colour");
    type.field("fogStart", &RenderSettings::fogStart).range(0, 1e6f).hint("Distance where the fog begins");
    type.field("fogEnd", &RenderSettings::fogEnd).range(0, 1e6f).hint("Distance where everything is fog");
    type.field("antialiasing", &RenderSettings::antialiasing).range(0, 16).hint("Samples per pixel; 0 or 1: off");
    type.field("srgb", &RenderSettings::srgb).hint("Lights in linear colour, writes sRGB");
    type.field("waterMotion", &RenderSettings::waterMotion).hint("Water materials ripple over time");
}

} // namespace seaside
