// Ascending sort of times: doubles of a sample, in O(n) for large arrays.
#pragma once

#include <span>

namespace velmora::stats {

// Sorts the times ascending: the array std::sort leaves (equal doubles
// being the same bits, except 0 and -0, which are sorted by std::sort as
// any negative value or NaN is). A least significant digit radix sort on
// the bits of nonnegative times, its passes over digits that every time
// shares left out.
void sortTimes(std::span<double> times);

}  // namespace velmora::stats
