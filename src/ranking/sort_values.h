// Ascending in-place sort of the observations by signed value.
#pragma once

#include <span>

namespace velmora {

// Sorts values[0 .. count-1] ascending, leaving exactly the array that Shell's
// method with halving gaps and strict comparison leaves, signed zeros and NaN
// included. Counts below 2 change nothing; a count beyond the span sorts the
// whole span.
void sortValues(std::span<float> values, int count);

}  // namespace velmora
