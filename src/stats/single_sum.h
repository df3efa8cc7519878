// A running sum kept as a single, as the likelihood sums of the MAXLLHD fits
// are: each addition is done in the extended format and rounded to single.
// Where the single sum would overflow (large shapes raise the terms past
// 3.4E+38), the sum in the extended format is used instead.
#pragma once

#include <cmath>

namespace velmora {

class SingleSum {
 public:
  void add(long double term) {
    single_ = static_cast<float>(single_ + term);
    extended_ += term;
  }
  long double value() const { return std::isfinite(single_) ? single_ : extended_; }

 private:
  float single_ = 0;
  long double extended_ = 0;
};

}  // namespace velmora
