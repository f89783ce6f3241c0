/*
 * Registers the label with the type system: its menu entry and its editable fields. The font size
 * is limited to 1 to 1000, and alignment names are matched to enum values by position.
 */
#include "platform/ui/text.h"

#include "platform/core/engine.h"

#include <iterator>

namespace seaside {
void Text::reflect(TypeBuilder<Text>& type) {
    type.name("Seaside.UI.Text").menu("UI/Text");
    type.field("text", &Text::text).hint("The label's text");
    type.field("color", &Text::color).hint("Colour and opacity");
    type.field("fontSize", &Text::fontSize).range(1, 1000).hint("Reference pixels");
    type.field("alignment", &Text::alignment)
        .enumNames(kTextAlignmentNames)
        .hint("Where the text sits in its rectangle");
    type.field("raycastTarget", &Text::raycastTarget).hint("Takes the pointer over its rectangle");
}

} // namespace seaside
