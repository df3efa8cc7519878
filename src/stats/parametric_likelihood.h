// The log-likelihood of life data under any row of the distribution table at
// a location xo, on the row's working parameters (the logs of its positive
// parameters), with its gradient and Hessian. Terms as the location-scale
// likelihood's: f(t) of an exact failure, S(L) of a right-censored unit,
// F(R) of a left-censored one and S(L) - S(R) of an interval, each times its
// weight.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "stats/distribution_table.h"
#include "stats/life_data.h"
#include "stats/location_scale_likelihood.h"

namespace velmora::stats {

// The value and derivatives at one point; hessian is k x k by rows.
struct ParametricPoint {
  double value = 0;
  std::vector<double> gradient;
  std::vector<double> hessian;
};

class ParametricLikelihood {
 public:
  // The same checks as LocationScaleLikelihood: a row that cannot be used
  // leaves problem() non-empty; a unit suspended at or below the location
  // of a positive-support row is dropped. Rows on the whole line take
  // location 0.
  ParametricLikelihood(const DistributionEntry& row, double location,
                       std::span<const Observation> observations);

  const DistributionEntry& row() const { return *row_; }
  double location() const { return location_; }
  int parameters() const { return static_cast<int>(row_->parameters.size()); }
  const std::string& problem() const { return problem_; }
  double units() const { return units_; }
  double failures() const { return failures_; }
  double exactFailures() const { return exactWeight_; }
  // The rows kept, for start values and fit statistics.
  std::span<const Observation> observations() const { return rows_; }
  // True where the derivatives are analytic (the location-scale rows, by
  // their model's likelihood and the row's map); otherwise they are central
  // differences.
  bool analytic() const { return analytic_.has_value(); }

  // The log-likelihood at working parameters w (k of them); -inf or NaN
  // where it is not defined. That of the model's likelihood for a
  // location-scale row, termsValue otherwise.
  double value(std::span<const double> w) const;
  // The value from the row's functions of t alone, for every row.
  double termsValue(std::span<const double> w) const;
  // The value, and the derivatives when asked.
  ParametricPoint at(std::span<const double> w, bool derivatives = true) const;

 private:
  const DistributionEntry* row_;
  double location_;
  std::vector<Observation> rows_;
  std::optional<LocationScaleLikelihood> analytic_;
  double units_ = 0;
  double failures_ = 0;
  double exactWeight_ = 0;
  std::string problem_;
};

// The relative steps of the central differences: eps^(1/3) balances the
// gradient's truncation error (h^2 l''' / 6) against rounding (eps |l| / h),
// eps^(1/4) the same for second differences (h^2 l'''' / 12 against
// eps |l| / h^2); each is times max(1, |w_i|).
inline constexpr double kGradientStep = 6.0e-6;
inline constexpr double kHessianStep = 1.2e-4;

}  // namespace velmora::stats
