// Shows a shared or constant float in an interface label, at once or counting up or down to it,
// with an optional speed cap (98, or 100 in time-travel mode).
#pragma once

#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_String.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

#include <cstdint>

namespace seaside::kit {

class UI_AddDisplayFloatText : public Component {
public:
    enum class DisplayType : int32_t { Nothing, Linear, Counter };

    Ref<Text> targetText;
    DisplayType selectDisplayType = DisplayType::Nothing;
    Reference_Float counterUpdateTime;
    Reference_String preText;
    Reference_Float targetFloatValue;
    Reference_String postText;
    bool isEnableDisplayText = true;
    float lastValue = 0;
    bool Speed_Only = false;
    bool Time_Travel = false;
    Ref<SceneObject> Time_Travel_Hint_text;

    void OnTriggerDisplayText();
    void OnTriggerIsEnableDisplayText(bool value);

    static void reflect(TypeBuilder<UI_AddDisplayFloatText>& type);

private:
    float cappedValue();
};

} // namespace seaside::kit
