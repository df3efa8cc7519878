// Ascending in-place sort of the observations by signed value.
#pragma once

#include <span>

namespace velmora {

// Sorts values[0 .. count-1] ascending by Shell's method with halving gaps.
// Equal values are never exchanged; counts below 2 change nothing. A count
// beyond the span sorts the whole span.
void sortValues(std::span<float> values, int count);

}  // namespace velmora
