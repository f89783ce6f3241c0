#include "kit/conditions/comparison.h"

#include "platform/core/log.h"

#include <string>

namespace seaside::kit {
namespace {
// The report covers bits 0..6, past the five comparisons, so that every authored bit a designer
// might have set in the mask editor shows up.
constexpr int32_t kReportedSelectionBits = 7;
} // namespace

std::vector<int32_t> reportSelectedConditions(uint32_t selection) {
    std::vector<int32_t> selected;
    for (int32_t i = 0; i < kReportedSelectionBits; ++i) {
        if (!((selection >> i) & 1u)) continue;
        selected.push_back(i);
        Log::info("Selected: " + std::to_string(i));
    }
    return selected;
}

} // namespace seaside::kit
