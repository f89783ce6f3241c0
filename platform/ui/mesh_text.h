// MeshText: text placed in the 3D scene (over a character or an object), read and set as a
// string; drawn at its object's pose.
#pragma once

#include "platform/core/component.h"

#include <string>

namespace seaside {

class MeshText : public Component {
public:
    std::string text;
    Color color;

    static void reflect(TypeBuilder<MeshText>& type);
};

} // namespace seaside
