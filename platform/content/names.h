// How near a misspelt name is to the names that exist, for "did you mean" hints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace seaside {

// No one misspells a name this long: longer names are given no "did you mean" hint, and the
// search for one never costs more than a few comparisons of short names.
inline constexpr size_t kMaxMisspeltName = 128;

// The fewest letters inserted, removed or replaced to turn one name into the other; letters
// differing only in case are the same. Counting stops at `limit`: any distance of `limit` or more
// reads as `limit`, and names whose lengths differ by that much are not compared letter by letter.
size_t editDistance(std::string_view a, std::string_view b, size_t limit = SIZE_MAX);

} // namespace seaside
