// Image: a picture drawn over its element's rectangle, tinted, optionally drawn partly filled
// (progress bars). It takes the pointer over its rectangle while it is a raycast target.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/ui.h"

#include <string>

namespace seaside {

enum class ImageFillMethod : int32_t { Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    // Name of the Texture asset; empty draws the plain colour.
    std::string picture;
    Color color;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    bool raycastTarget = true;

    // The part drawn, 0..1; a value outside is stored as the nearest end, NaN as 0.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    static void reflect(TypeBuilder<Image>& type);

private:
    float fillAmount_ = 1;
};

} // namespace seaside
