#include "kit/db/G_AddDBDeleteValue.h"

#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kDeleteTypeNames[] = {"Nothing", "DeleteKey", "DeketeAll"};
static_assert(std::size(kDeleteTypeNames) == G_AddDBDeleteValue::kDeleteTypeCount);
} // namespace

// Deleting is not offered: scenes may wire this entry point, and every saved value, the game's
// own progress keys included, stays in place.
void G_AddDBDeleteValue::OnTriggerDeleteValue() {}

void G_AddDBDeleteValue::reflect(TypeBuilder<G_AddDBDeleteValue>& type) {
    type.name("Tarvell.DB.G_AddDBDeleteValue").menu("_Tarvell/DB/G_AddDBDeleteValue");
    type.field("selectDeleteType", &G_AddDBDeleteValue::selectDeleteType)
        .enumNames(kDeleteTypeNames)
        .hint("HINT: Kind of deletion; saved values are kept!");
    type.field("targetKey", &G_AddDBDeleteValue::targetKey).hint("HINT: Preference key to delete!");
    type.entry("OnTriggerDeleteValue", &G_AddDBDeleteValue::OnTriggerDeleteValue);
}

} // namespace seaside::kit
