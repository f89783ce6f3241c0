// Older start-up scene component: on activation it jumps to the level stored under its key, or to
// level 1 on a fresh install, logging the stored and the chosen build index.
#pragma once

#include "kit/variables/Var_Integer.h"
#include "kit/variables/Var_String.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetInitializeScenes : public Component {
public:
    Reference_Integer currentSceneIndex;       // the level's scene build index
    Reference_String currentSceneIndexName;    // its preference key
    Reference_Integer currentDisplayIndex;     // the shown level number
    Reference_String currentDisplayIndexName;  // its preference key
    int32_t scene_ID = 0;                      // the stored index, as read

    void onActivate() override;

    static void reflect(TypeBuilder<G_AddSetInitializeScenes>& type);
};

} // namespace seaside::kit
