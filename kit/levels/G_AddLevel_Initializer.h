// Start-up scene component: on creation it jumps to the level stored under its key, or to level 1
// (shown as level 1) on a fresh install.
#pragma once

#include "kit/variables/Var_Integer.h"
#include "kit/variables/Var_String.h"
#include "platform/core/component.h"

namespace seaside::kit {

class G_AddLevel_Initializer : public Component {
public:
    Reference_String loadIndexName;     // key of the level's scene build index
    Reference_Integer loadIndex;        // the level's scene build index
    Reference_String displayIndexName;  // key of the shown level number
    Reference_Integer displayIndex;     // the shown level number

    void onCreate() override;

    static void reflect(TypeBuilder<G_AddLevel_Initializer>& type);
};

} // namespace seaside::kit
