#include "platform/core/fault.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace seaside {

void reportFault(const Identified* owner, const char* what) {
    std::string where;
    if (auto* component = dynamic_cast<const Component*>(owner)) {
        where = component->type().shortName + " on '" + component->object().name() + "'";
    } else if (auto* asset = dynamic_cast<const DataAsset*>(owner)) {
        where = asset->type().shortName + " asset '" + asset->name() + "'";
    } else if (auto* object = dynamic_cast<const SceneObject*>(owner)) {
        where = "'" + object->name() + "'";
    } else {
        where = "the engine";
    }
    Log::error("Fault in " + where + ": " + what);
}

} // namespace seaside
