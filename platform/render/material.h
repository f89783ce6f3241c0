// Material: a named look shared by every renderer that names it (main colour and shader kind).
// Renderers recolour a private copy of it unless they are asked to change the shared asset.
#pragma once

#include "platform/core/asset.h"
#include "platform/core/math.h"

#include <string>

namespace seaside {

class Material : public DataAsset {
public:
    // Main colour, red, green, blue and alpha from 0 to 1.
    Color color;
    // What draws it: "standard" (lit), "unlit", "transparent", ...; the window backend picks
    // its program by this text and falls back to "standard".
    std::string shader = "standard";

    // The material a renderer without one shows: white, standard, named "Default-Material".
    static const Material& defaultMaterial();

    static void reflect(TypeBuilder<Material>& type);
};

} // namespace seaside
