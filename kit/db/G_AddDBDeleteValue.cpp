#include "kit/db/G_AddDBDeleteValue.h"

#include "platform/engine.h"
#include "platform/prefs.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kDeleteTypeNames[] = {"Nothing", "DeleteKey", "DeketeAll"};
static_assert(std::size(kDeleteTypeNames) == G_AddDBDeleteValue::kDeleteTypeCount);
} // namespace

// Deleting everything needs no key, so the key is read only for DeleteKey.
void G_AddDBDeleteValue::OnTriggerDeleteValue() {
    switch (selectDeleteType) {
    case deleteType::DeleteKey:
        engine().prefs().deleteKey(targetKey.Value());
        break;
    case deleteType::DeketeAll:
        engine().prefs().deleteAll();
        break;
    case deleteType::Nothing:
        break;
    }
}

void G_AddDBDeleteValue::reflect(TypeBuilder<G_AddDBDeleteValue>& type) {
    type.name("Tarvell.DB.G_AddDBDeleteValue").menu("_Tarvell/DB/G_AddDBDeleteValue");
    type.field("selectDeleteType", &G_AddDBDeleteValue::selectDeleteType)
        .enumNames(kDeleteTypeNames)
        .hint("HINT: Delete the value under the key, or every saved value!");
    type.field("targetKey", &G_AddDBDeleteValue::targetKey).hint("HINT: Preference key to delete!");
    type.entry("OnTriggerDeleteValue", &G_AddDBDeleteValue::OnTriggerDeleteValue);
}

} // namespace seaside::kit
