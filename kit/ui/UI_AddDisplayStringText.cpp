/*
 * Joins the pre text, the value and the post text and replaces the label's whole text on each
 * call. Nothing watches the value, so a change shows only after another call.
 */
#include "kit/ui/UI_AddDisplayStringText.h"

#include "kit/ui/display_text.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void UI_AddDisplayStringText::OnTriggerDisplayText() {
    Text* label = targetTextReference.get();
    // The value is tested before it is read: a reference set to a variable that was never given
    // leaves the old text standing.
    if (!label || !targetStringValue.usable()) return;
    label->text = joinDisplayText(preText, targetStringValue.Value(), postText);
}

void UI_AddDisplayStringText::reflect(TypeBuilder<UI_AddDisplayStringText>& type) {
    type.name("Tarvell.UI.UI_AddDisplayStringText").menu("_Tarvell/UI/UI_AddDisplayStringText");
    type.field("targetTextReference", &UI_AddDisplayStringText::targetTextReference)
        .hint("HINT: Label that shows the text!");
    type.field("preText", &UI_AddDisplayStringText::preText).hint("HINT: Text before the value!");
    type.field("targetStringValue", &UI_AddDisplayStringText::targetStringValue).hint("HINT: Text value shown!");
    type.field("postText", &UI_AddDisplayStringText::postText).hint("HINT: Text after the value!");
    type.entry("OnTriggerDisplayText", &UI_AddDisplayStringText::OnTriggerDisplayText);
}

} // namespace seaside::kit
