// The chase camera of a level: trails its target at `distance` behind it along an eased heading,
// eases its height and faces the target; `Instance()` is the newest one created (null once it is destroyed).
// A scene trigger below the road calls `OnTrigger_WatchFall`: the camera stops where it is, above
// the road's edge, facing the point where the car fell.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace seaside::game {

class CameraSmoothFollow : public Component {
public:
    Ref<SceneObject> target;  // the object whose transform is followed
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    // Switched off by the finish gate; the camera then stays where it is.
    bool isEnableFollow = true;

    static CameraSmoothFollow* Instance() { return instance_.get(); }

    void onCreate() override;
    void onLateFrame() override;

    void OnTrigger_WatchFall();

    static void reflect(TypeBuilder<CameraSmoothFollow>& type);

private:
    static Ref<CameraSmoothFollow> instance_;
};

} // namespace seaside::game
