// Turns the primary pointer's sideways movement into the car's steering value and, every frame,
// writes throttle and steering into the vehicle input controller while swipe control is on.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace seaside::game {

class SwipeDetector : public Component {
public:
    Vector2 _currentMousePosition;
    Vector2 _lastMousePosition;
    float _diff = 0;  // this frame's horizontal pointer movement, pixels
    float _swipeValueThrehold = 50;
    bool _touchBegin = false;
    bool isEnableSwipeControl = false;

    // The first live swipe detector; a later one takes over only once it is gone.
    static SwipeDetector* Instance() { return instance_.get(); }

    bool IsEnableSwipeControl() const { return isEnableSwipeControl; }
    void setIsEnableSwipeControl(bool enable) { isEnableSwipeControl = enable; }

    void onCreate() override;
    void onFrame() override;

    static void reflect(TypeBuilder<SwipeDetector>& type);

private:
    static Ref<SwipeDetector> instance_;
};

} // namespace seaside::game
