#include "platform/render/material.h"

#include "platform/core/engine.h"

namespace seaside {

const Material& Material::defaultMaterial() {
    // Made through a library of its own, so it carries its name and type like any loaded asset.
    static const Material& material = []() -> const Material& {
        static AssetLibrary library;
        return library.create<Material>("Default-Material");
    }();
    return material;
}

void Material::reflect(TypeBuilder<Material>& type) {
    type.name("Seaside.Rendering.Material");
    type.field("color", &Material::color).hint("Main colour: red, green, blue, alpha from 0 to 1");
    type.field("shader", &Material::shader).hint("Shader kind: standard, unlit, transparent");
}

} // namespace seaside
