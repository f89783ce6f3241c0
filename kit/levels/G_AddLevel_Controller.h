// Per-level bookkeeping: records the level's build index and the shown level number on
// activation, advances both once when the level is won, and can send the game back to scene 0.
#pragma once

#include "kit/variables/Var_Integer.h"
#include "kit/variables/Var_String.h"
#include "platform/core/component.h"

namespace seaside::kit {

class G_AddLevel_Controller : public Component {
public:
    Reference_String loadIndexName;     // key of the level's scene build index
    Reference_Integer loadIndex;        // the level's scene build index
    Reference_String displayIndexName;  // key of the shown level number
    Reference_Integer displayIndex;     // the shown level number
    bool isAlreadyUapdatedValue = false;

    void onActivate() override;

    // Advances the build index and the shown number by one and stores both; once per component.
    void OnTriggerUpdateValues();
    // Loads scene 0, replacing the loaded scenes.
    void OnTriggerResetGame();

    static void reflect(TypeBuilder<G_AddLevel_Controller>& type);
};

} // namespace seaside::kit
