// Canvas: the root of an interface drawn over the screen. Its elements are laid out in reference
// pixels and scaled to the screen, either by a constant factor or with the screen's size.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/ui.h"

namespace seaside {

enum class CanvasScaleMode : int32_t {
    ConstantPixelSize,   // one reference pixel is `scaleFactor` screen pixels
    ScaleWithScreenSize, // the reference resolution is stretched towards the screen's
};

class Canvas : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    // 0 scales with the screen's width, 1 with its height, between them a blend of the two.
    float matchWidthOrHeight = 0;
    // Higher orders lie over lower ones; equal orders stack in hierarchy order.
    int32_t sortingOrder = 0;

    // Screen pixels per reference pixel at the current screen size; 1 when the screen or the
    // settings give no usable factor.
    float pixelScale() const;
    // The canvas in reference pixels, centred on its own origin: the screen, unscaled.
    Rect rect() const;
    // From the canvas's plane (origin at the screen's centre) to screen pixels.
    Affine3 toScreen() const;

    static void reflect(TypeBuilder<Canvas>& type);
};

} // namespace seaside
