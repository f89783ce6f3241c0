// The five comparisons of the numeric conditions, chosen by the number their ConditionType
// stores, and the creation-time report of the float conditions' selection bits.
#pragma once

#include <cstdint>
#include <vector>

namespace seaside::kit {

// The numbering every condition's ConditionType follows.
enum class Comparison : int32_t { Less, Greater, Equal, LessOrEqual, GreaterOrEqual };
constexpr int32_t kComparisonCount = static_cast<int32_t>(Comparison::GreaterOrEqual) + 1;

// Target 1 against target 2; equality is exact, also for floats. Any other number never holds.
template <class T> bool comparisonHolds(Comparison comparison, const T& target1, const T& target2) {
    switch (comparison) {
    case Comparison::Less:
        return target1 < target2;
    case Comparison::Greater:
        return target1 > target2;
    case Comparison::Equal:
        return target1 == target2;
    case Comparison::LessOrEqual:
        return target1 <= target2;
    case Comparison::GreaterOrEqual:
        return target1 >= target2;
    }
    return false;
}

// Indices 0..6 whose bit is set in the stored selection, ascending, each written to the log as
// "Selected: <index>".
std::vector<int32_t> reportSelectedConditions(uint32_t selection);

} // namespace seaside::kit
