// Switches the play, level-complete and level-failed panels, shows the level caption, turns
// swipe control on when play begins and reports each play's start and end to analytics.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace seaside {
class Text;
}

namespace seaside::game {

class UiController : public Component {
public:
    Ref<SceneObject> gamePlay_UI;
    Ref<SceneObject> levelComplete_UI;
    Ref<SceneObject> levelFailed_UI;
    Ref<Text> display_text;  // the level caption; may be absent

    // The first live interface controller; a later one takes over only once it is gone.
    static UiController* Instance() { return instance_.get(); }

    void onCreate() override;
    void onActivate() override;

    void OnTrigger_StartGame();
    void OnTrigger_PlayGame();
    void OnTrigger_LevelComplete();
    void OnTrigger_LevelFailed();
    void OnTrigger_LoadNextLevel();
    void OnTrigger_ReloadCurrentLevel();

    static void reflect(TypeBuilder<UiController>& type);

private:
    void showLevelCaption();

    static Ref<UiController> instance_;
};

} // namespace seaside::game
