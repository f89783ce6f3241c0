// Classifies a finger or mouse swipe as left, right, up or down once it passes a distance in
// screen pixels, stores the direction in shared flags and fires its list. A measurement restarts
// every half second while the finger is held.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

namespace seaside::kit {

class UI_AddSwipeDetection : public Component {
public:
    Reference_Boolean swipeCondition;
    Reference_Float swipeMagnitude;
    Reference_Boolean storeLeftSwipe;
    Reference_Boolean storeRightSwipe;
    Reference_Boolean storeUPSwipe;
    Reference_Boolean storeDownSwipe;
    ResponseList leftSwipeEvents;
    ResponseList rightSwipeEvents;
    ResponseList upSwipeEvents;
    ResponseList downSwipeEvents;
    ResponseList releaseSwipeEvents;
    bool tap = false;
    bool swipeLeft = false;
    bool swipeRight = false;
    bool swipeUp = false;
    bool swipeDown = false;
    bool isMobileTouch = false;
    bool isDraging = false;
    bool isDetected = false;
    Vector2 startTouch;
    Vector2 swipeDelta;
    float dragStartTime = 0;

    UI_AddSwipeDetection();

    void onFrame() override;

    void OnTriggerStartCalculating();
    void OnTriggerReset();

    static void reflect(TypeBuilder<UI_AddSwipeDetection>& type);

private:
    void TriggerReleaseSwipeEvents();
    void detect();
};

} // namespace seaside::kit
