/*
 * Derives the mapping between a canvas's reference pixels and screen pixels from the current
 * screen size. pixelScale() picks the factor, rect() divides the screen by it and toScreen()
 * multiplies by it, so the canvas's rectangle maps onto the whole screen. Nothing is cached, so a
 * changed screen size shows on the next call.
 */
#include "platform/ui/canvas.h"

#include "platform/core/engine.h"

#include <cmath>
#include <iterator>

namespace seaside {
namespace {
constexpr const char* kScaleModeNames[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
static_assert(std::size(kScaleModeNames) == static_cast<size_t>(CanvasScaleMode::ScaleWithScreenSize) + 1);

bool usable(float value) {
    return std::isfinite(value) && value > 0;
}
} // namespace

float Canvas::pixelScale() const {
    const Vector2 screen = engine().ui().screenSize();
    float scale = scaleFactor;
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        if (!usable(screen.x) || !usable(screen.y) || !usable(referenceResolution.x) ||
            !usable(referenceResolution.y))
            return 1;
        // Blended in log space, so a screen twice as wide and half as high scales by 1 at 0.5.
        const float logWidth = std::log2(screen.x / referenceResolution.x);
        const float logHeight = std::log2(screen.y / referenceResolution.y);
        const float match = clamp01(matchWidthOrHeight);
        // With an 800x600 reference on a 1600x600 screen, logWidth is 1 and logHeight is 0: match
        // 0 gives 2, match 1 gives 1 and match 0.5 gives about 1.41.
        scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    // Covers a zero, negative or non-finite scaleFactor as well as a blend that is not finite.
    // rect() divides by this result, so it must not be zero.
    return usable(scale) ? scale : 1;
}

Rect Canvas::rect() const {
    const Vector2 screen = engine().ui().screenSize();
    const float scale = pixelScale();
    const float width = usable(screen.x) ? screen.x / scale : 0;
    const float height = usable(screen.y) ? screen.y / scale : 0;
    return {-width * 0.5f, -height * 0.5f, width, height};
}

Affine3 Canvas::toScreen() const {
    const Vector2 screen = engine().ui().screenSize();
    const float scale = pixelScale();
    Affine3 map;
    map.x = {scale, 0, 0};
    map.y = {0, scale, 0};
    map.z = {0, 0, scale};
    // The canvas's origin is its centre, so it moves to the middle of the screen: at scale 1 on an
    // 800x600 screen, (-400, -300) lands on (0, 0).
    map.origin = {usable(screen.x) ? screen.x * 0.5f : 0, usable(screen.y) ? screen.y * 0.5f : 0, 0};
    return map;
}

void Canvas::reflect(TypeBuilder<Canvas>& type) {
    type.name("Seaside.UI.Canvas").menu("UI/Canvas");
    type.field("scaleMode", &Canvas::scaleMode)
        .enumNames(kScaleModeNames)
        .hint("ConstantPixelSize or ScaleWithScreenSize");
    type.field("scaleFactor", &Canvas::scaleFactor)
        .range(0.01f, 100)
        .hint("Screen pixels per reference pixel (ConstantPixelSize)");
    type.field("referenceResolution", &Canvas::referenceResolution)
        .range(1, 100000)
        .hint("The screen size the layout was made for (ScaleWithScreenSize)");
    type.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .range(0, 1)
        .hint("0: scale with the width, 1: with the height");
    type.field("sortingOrder", &Canvas::sortingOrder).hint("Higher orders lie over lower ones");
}

} // namespace seaside
