// Text: a label drawn in its element's rectangle. Labels let the pointer through to what lies
// below unless marked as raycast target.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/ui.h"

#include <iterator>
#include <string>

namespace seaside {

enum class TextAlignment : int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
inline constexpr const char* kTextAlignmentNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
static_assert(std::size(kTextAlignmentNames) == static_cast<size_t>(TextAlignment::LowerRight) + 1);

class Text : public Component {
public:
    std::string text;
    Color color;
    int32_t fontSize = 14; // reference pixels
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool raycastTarget = false;

    static void reflect(TypeBuilder<Text>& type);
};

} // namespace seaside
