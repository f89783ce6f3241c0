#include "kit/conditions/FloatCondition.h"

#include "kit/conditions/comparison.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {

static_assert(std::size(FloatCondition::kConditionTypeNames) == FloatCondition::kConditionTypeCount);
static_assert(FloatCondition::kConditionTypeCount == kComparisonCount);

// The list only reports the selection; the check never reads it.
void FloatCondition::onCreate() { selectedEnum = reportSelectedConditions(static_cast<uint32_t>(selectCondition)); }

// The values are read at the check: a change during the delay does not recall the answer.
void FloatCondition::OnTriggerCheckFloat() {
    if (comparisonHolds(static_cast<Comparison>(selectCondition), target_1.Value(), target_2.Value()))
        schedule("TriggerEvents", delayTime.Value());
}

void FloatCondition::TriggerEvents() { targetEvents.invoke(); }

} // namespace seaside::kit
