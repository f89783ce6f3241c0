/*
 * Describes the text and colour of a scene text to the reflection system.
 */
#include "platform/ui/mesh_text.h"

#include "platform/core/engine.h"

namespace seaside {

void MeshText::reflect(TypeBuilder<MeshText>& type) {
    type.name("Seaside.UI.MeshText").menu("UI/MeshText");
    type.field("text", &MeshText::text).hint("The text shown");
    type.field("color", &MeshText::color).hint("Colour and opacity");
}

} // namespace seaside
