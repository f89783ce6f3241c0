// The delete component of the saved values. Its entry point leaves the preference store as it is,
// so no scene can wipe stored progress.
#pragma once

#include "kit/variables/Var_String.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddDBDeleteValue : public Component {
public:
    enum class deleteType : int32_t { Nothing, DeleteKey, DeketeAll };
    static constexpr int32_t kDeleteTypeCount = static_cast<int32_t>(deleteType::DeketeAll) + 1;

    deleteType selectDeleteType = deleteType::Nothing;
    Reference_String targetKey;

    void OnTriggerDeleteValue();

    static void reflect(TypeBuilder<G_AddDBDeleteValue>& type);
};

} // namespace seaside::kit
