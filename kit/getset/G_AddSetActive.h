// Activates scene objects after a delay: all of a list, the next one in turn, or the one at an
// index, then fires a response list. At most one activation is pending at a time.
#pragma once

#include "kit/variables/Var_Integer.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddSetActive : public Component {
public:
    enum class ActivateType : int32_t { Nothing, ActivateAll, ActivateOneByOne, ActivateByIndex };

    ActivateType selectActivateType = ActivateType::Nothing;
    Reference_Integer targetIndex;
    float delayTime = 0.1f;
    std::vector<Ref<SceneObject>> targetObjectList;
    ResponseList targetEvents;
    int32_t activateIndex = 0;

    void OnTriggerActivateTargets();
    void OnTriggerResetTargets();

    static void reflect(TypeBuilder<G_AddSetActive>& type);

private:
    void TriggerActivateAllTargets();
    void activateEntry(int64_t index) const;
};

} // namespace seaside::kit
