// Fades an interface image in or out over a set time, frame by frame; after a fade-out it
// invokes its response list after a delay.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"
#include "platform/ui/image.h"

#include <cstdint>

namespace seaside::kit {

class UI_AddAnimationFadingImage : public Component {
public:
    enum class FadingType : int32_t { Nothing, FadeOut, FadeIn };
    static constexpr int32_t kFadingTypeCount = static_cast<int32_t>(FadingType::FadeIn) + 1;

    FadingType selectFadingType = FadingType::Nothing;
    Ref<Image> targetImage;
    Reference_Float time; // seconds
    float delayTime = 0;  // scaled seconds before targetEvents after a fade-out
    ResponseList targetEvents;
    float alpha = 0;
    float ActiveTime = 0;
    bool isEnableTimer = false;
    Color tempColor;

    void onFirstFrame() override;
    void onFrame() override;

    void OnTriggerFadingImage();

    static void reflect(TypeBuilder<UI_AddAnimationFadingImage>& type);

private:
    void TriggerEvents();
};

} // namespace seaside::kit
