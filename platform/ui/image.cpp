/*
 * Keeps the fill amount set on an image within 0..1 and describes the image's fields to the
 * reflection system.
 */
#include "platform/ui/image.h"

#include "platform/core/engine.h"

#include <cmath>
#include <iterator>

namespace seaside {
namespace {
constexpr const char* kFillMethodNames[] = {"Horizontal", "Vertical", "Radial360"};
static_assert(std::size(kFillMethodNames) == static_cast<size_t>(ImageFillMethod::Radial360) + 1);
} // namespace

void Image::setFillAmount(float amount) {
    // NaN is tested by itself because comparisons with it are false, so a clamp may let it
    // through. 1.5 is stored as 1.
    fillAmount_ = std::isnan(amount) ? 0 : clamp01(amount);
}

void Image::reflect(TypeBuilder<Image>& type) {
    type.name("Seaside.UI.Image").menu("UI/Image");
    type.field("picture", &Image::picture).hint("Texture asset name; empty: the plain colour");
    type.field("color", &Image::color).hint("Tint and opacity");
    // Registers the private member itself, with the setter's bounds stated as a range.
    type.field("fillAmount", &Image::fillAmount_).range(0, 1).hint("Part of the picture drawn, 0..1");
    type.field("fillMethod", &Image::fillMethod)
        .enumNames(kFillMethodNames)
        .hint("Horizontal, Vertical or Radial360 filling");
    type.field("raycastTarget", &Image::raycastTarget).hint("Takes the pointer over its rectangle");
}

} // namespace seaside
