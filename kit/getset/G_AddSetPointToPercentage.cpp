/*
 * Registers the type and its four fields so that scenes can store them; it adds no entry or
 * action, and no method here reads the values.
 */
#include "kit/getset/G_AddSetPointToPercentage.h"

#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
// The names stand in the order of the enumerators, so a reordering must be made in both places.
constexpr const char* kTriggerEventNames[] = {"Nothing", "OnFrame"};
// Fails the build when the table and the count taken from OnFrame disagree.
static_assert(std::size(kTriggerEventNames) == G_AddSetPointToPercentage::kTriggerEventCount);
} // namespace

void G_AddSetPointToPercentage::reflect(TypeBuilder<G_AddSetPointToPercentage>& type) {
    type.name("Tarvell.GetSet.G_AddSetPointToPercentage").menu("_Tarvell/GetSet/G_AddSetPointToPercentage");
    type.field("selectTriggerEvent", &G_AddSetPointToPercentage::selectTriggerEvent)
        .enumNames(kTriggerEventNames)
        .hint("HINT: Kept for the editor; it has no effect!");
    type.field("lerpTime", &G_AddSetPointToPercentage::lerpTime).hint("HINT: Kept for the editor; it has no effect!");
    type.field("minValue", &G_AddSetPointToPercentage::minValue).hint("HINT: Kept for the editor; it has no effect!");
    type.field("maxValue", &G_AddSetPointToPercentage::maxValue).hint("HINT: Kept for the editor; it has no effect!");
}

} // namespace seaside::kit
