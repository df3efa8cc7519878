// e^x over arrays in the processor's SIMD lanes, for the likelihood of
// large samples, where one e^x a unit is most of a Newton step.
#pragma once

#include <cstddef>

namespace velmora::stats {

// out[i] = e^x[i] for i < n, within 2 units in the last place of the
// correctly rounded value (0 below -745.2, infinity above 709.8, NaN for
// NaN). Each value is the same whatever lanes the processor has.
void expOfEach(const double* x, double* out, size_t n);

}  // namespace velmora::stats
