// Deletes saved values from the preference store when its entry point is called: the value under
// one key (a text reference read anew at every call), or every value.
#pragma once

#include "kit/variables/Var_String.h"
#include "platform/component.h"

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
