// RenderSettings: how the window draws a build, as a data asset of the build (one is enough; the
// first by name wins). Every effect can be switched off for a slow device; a build without the
// asset draws plainly: flat lighting, no shadows, no fog, no antialiasing.
#pragma once

#include "platform/core/asset.h"
#include "platform/core/math.h"

#include <cstdint>

namespace seaside {

class AssetLibrary;

class RenderSettings : public DataAsset {
public:
    // The sun casts shadows of objects that cast them on surfaces that receive them.
    bool shadows = false;
    // Sides of the square shadow map, in texels.
    int32_t shadowMapSize = 2048;
    // Side of the square around the camera's view, in world units, that shadows cover.
    float shadowDistance = 70.0f;
    // Ambient light from a sky above and the ground below instead of a flat grey.
    bool hemisphereAmbient = false;
    Color skyLight{0.46f, 0.52f, 0.62f, 1};
    Color groundLight{0.30f, 0.28f, 0.24f, 1};
    // Fades into the camera's background colour between these distances from the camera.
    bool fog = false;
    float fogStart = 90.0f;
    float fogEnd = 420.0f;
    // Samples per pixel for antialiasing: 0 or 1 is off; at most what the device offers.
    int32_t antialiasing = 0;
    // Lights in linear colour and writes the result encoded for the screen (sRGB).
    bool srgb = false;
    // Water surfaces (materials with the "water" shader) ripple and glint over time.
    bool waterMotion = false;

    // The build's settings: the first RenderSettings asset by name; null without one.
    static const RenderSettings* of(const AssetLibrary& assets);

    static void reflect(TypeBuilder<RenderSettings>& type);
};

} // namespace seaside
