/*
 * Adapts the integer display to 3D text by seeding the count's start from the text already in the
 * scene and by offering an entry point for a new target.
 */
#include "kit/ui/UI_AddDisplayIntegerText3D.h"

#include "kit/ui/display_text.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void UI_AddDisplayIntegerText3D::onCreate() {
    MeshText* text = targetText.get();
    // Without a text object the count starts from 0.
    lastValue = text ? parseFloatOrZero(text->text) : 0;
}

// Stores the target without refreshing the text.
void UI_AddDisplayIntegerText3D::OnTriggerSetTargetIntegerValue(int32_t value) { targetIntegerValue.Value(value); }

void UI_AddDisplayIntegerText3D::reflect(TypeBuilder<UI_AddDisplayIntegerText3D>& type) {
    type.name("Tarvell.UI.UI_AddDisplayIntegerText3D").menu("_Tarvell/UI/UI_AddDisplayIntegerText3D");
    reflectFields(type, "HINT: 3D text that shows the value!");
    type.entry("OnTriggerSetTargetIntegerValue", &UI_AddDisplayIntegerText3D::OnTriggerSetTargetIntegerValue);
}

} // namespace seaside::kit
