// Writes a shared or constant text into an interface label, between a pre and a post text, when
// its entry point is called.
#pragma once

#include "kit/variables/Var_String.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace seaside::kit {

class UI_AddDisplayStringText : public Component {
public:
    Ref<Text> targetTextReference;
    Reference_String preText;
    Reference_String targetStringValue;
    Reference_String postText;

    void OnTriggerDisplayText();

    static void reflect(TypeBuilder<UI_AddDisplayStringText>& type);
};

} // namespace seaside::kit
