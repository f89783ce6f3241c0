// How near a misspelt name is to the names that exist, for "did you mean" hints.
#pragma once

#include <cstddef>
#include <string_view>

namespace seaside {

// The fewest letters inserted, removed or replaced to turn one name into the other; letters
// differing only in case are the same.
size_t editDistance(std::string_view a, std::string_view b);

} // namespace seaside
