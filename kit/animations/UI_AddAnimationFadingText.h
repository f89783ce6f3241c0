// Shows a message on an interface label and fades the label in or out over a set time, frame by
// frame; after a fade-out it invokes its response list at once.
#pragma once

#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_String.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"
#include "platform/ui/text.h"

#include <cstdint>

namespace seaside::kit {

class UI_AddAnimationFadingText : public Component {
public:
    enum class FadingType : int32_t { Nothing, FadeOut, FadeIn };
    static constexpr int32_t kFadingTypeCount = static_cast<int32_t>(FadingType::FadeIn) + 1;

    FadingType selectFadingType = FadingType::Nothing;
    Ref<Text> targetText;
    Reference_String textMessage;
    Reference_Float time; // seconds
    ResponseList targetEvents;
    float alpha = 0;
    float ActiveTime = 0;
    bool isEnableTimer = false;
    Color tempColor;

    void onFirstFrame() override;
    void onFrame() override;

    void OnTriggerFadingText();

    static void reflect(TypeBuilder<UI_AddAnimationFadingText>& type);
};

} // namespace seaside::kit
