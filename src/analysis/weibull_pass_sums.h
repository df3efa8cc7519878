// The two sums of a pass of the Weibull maximum-likelihood iteration at a
// shape b over the observations' t = |x| - xo:
//   S0 = sum t^b  and  S1 = sum t^b ln t,
// each a SingleSum (single_sum.h) of the extended terms powl(t, b) and
// powl(t, b) ln t, in the order of the observations.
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
  // Takes t (rounded to single) and ln t of each observation once.
  WeibullPassTerms(std::span<const float> dataValues, float xo);

  // The sums at shape b, equal bit for bit to exactSums(b). A term is first
  // taken as exp(b ln t) in double precision, good to (|b ln t| + 1) 2^-52 of
  // t^b, as is powl; each single sum is rounded at both ends of an interval
  // 16 times wider, and where the two singles differ the term is taken by
  // powl. Both roundings are monotone in the term, so equal ends give the
  // single powl's term gives. A pass whose single sum overflows is summed
  // again by exactSums.
  WeibullPassSums sums(float b) const;

  // The sums with every term by powl.
  WeibullPassSums exactSums(float b) const;

 private:
  std::vector<float> t_;
  std::vector<long double> logT_;
  std::vector<double> logTDouble_;
};

}  // namespace velmora
