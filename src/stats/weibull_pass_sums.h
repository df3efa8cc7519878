// The sums of the Weibull maximum-likelihood iteration over the
// observations' t = |x| - xo: at each pass's shape b
//   S0 = sum t^b  and  S1 = sum t^b ln t,
// each a SingleSum (single_sum.h) of the extended terms powl(t, b) and
// powl(t, b) logl(t) in the order of the observations; and once
//   S2 = sum ln(x - xo) over the failures, a SingleSum of logl terms.
//
// The sums are first tried in double precision, where exp(b ln t) is good
// to (|b ln t| + 1) 2^-52 of t^b and log to (|ln t| + 1) 2^-52, as are powl
// and logl to far less: each new single sum is rounded at both ends of an
// interval about the double sum that holds the extended sum with 4 to 16
// times those bounds to spare (the roundings of the sums included), and
// where the two singles differ the term is taken by powl and logl. The
// rounding to single is monotone, so equal ends give the single the
// extended sum gives.
#pragma once

#include <span>
#include <vector>

namespace velmora {

struct WeibullPassSums {
  long double S0 = 0;
  long double S1 = 0;
};

class WeibullPassTerms {
 public:
  // Takes t (rounded to single) and its logarithm in double once.
  WeibullPassTerms(std::span<const float> dataValues, float xo);

  // The sums at shape b, equal bit for bit to exactSums(b). A pass whose
  // single sum overflows is summed again by exactSums.
  WeibullPassSums sums(float b) const;

  // The sums with every term by powl and logl.
  WeibullPassSums exactSums(float b) const;

 private:
  std::vector<float> t_;
  std::vector<double> logT_;
};

// S2, equal bit for bit to the SingleSum of logl(x - xo) in the extended
// format.
long double failureLogSum(std::span<const float> failures, float xo);

}  // namespace velmora
