// The log-likelihood of life data under two Weibull failure modes, with its
// analytic gradient and Hessian on the working parameters:
//   mixture:         S(t) = p S1(t) + (1 - p) S2(t), five parameters
//   competing risks: S(t) = S1(t) S2(t), h = h1 + h2, four parameters
// with Sj(t) = exp(-(t / scale_j)^shape_j). Terms as the other likelihoods:
// f(t) of an exact failure, S(L) of a right-censored unit, F(R) of a
// left-censored one and S(L) - S(R) of an interval, each times its weight.
// Working parameters, in this order: ln scale1, ln shape1, ln scale2,
// ln shape2 and, for the mixture, logit p (p the proportion of mode 1).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "stats/life_data.h"
#include "stats/parametric_likelihood.h"

namespace velmora::stats {

enum class TwoWeibullModel { Mixture, CompetingRisks };

// The number of parameters of a model: 5 or 4.
int twoWeibullParameters(TwoWeibullModel model);

// S(t) and F(t) of the model at natural parameters (scale1, shape1, scale2,
// shape2[, p1]); t > 0. F keeps the digits of its small values.
double twoWeibullSurvival(TwoWeibullModel model, std::span<const double> natural, double t);
double twoWeibullCdf(TwoWeibullModel model, std::span<const double> natural, double t);
// The t where F(t) = q, by bisection on ln t. REQUIRES: 0 < q < 1.
double twoWeibullQuantile(TwoWeibullModel model, std::span<const double> natural, double q);

// Natural parameters from working ones, and back.
std::vector<double> twoWeibullNatural(TwoWeibullModel model, std::span<const double> working);
std::vector<double> twoWeibullWorking(TwoWeibullModel model, std::span<const double> natural);

class TwoWeibullLikelihood {
 public:
  // Rows that cannot be used (observationProblem) leave problem() set; rows
  // wholly at or below 0 are dropped, a lower end at or below 0 is left
  // censoring. Equal rows are summed into one weighted term, so that
  // suspensions piled on one time cost one term.
  TwoWeibullLikelihood(TwoWeibullModel model, std::span<const Observation> observations);

  // A likelihood of at most about `rows` rows standing for this one's: of
  // each kind of row (exact, right-, left-, interval-censored) in time
  // order every k-th, weighted by the units of the k rows it stands for.
  // This one itself when it has no more rows. For screening starts.
  TwoWeibullLikelihood thinned(size_t rows) const;

  TwoWeibullModel model() const { return model_; }
  int parameters() const { return twoWeibullParameters(model_); }
  const std::string& problem() const { return problem_; }
  double units() const { return units_; }
  double failures() const { return failures_; }
  // The merged rows, for start values.
  std::span<const Observation> observations() const { return rows_; }

  // The log-likelihood at working parameters w; -inf where not defined.
  double value(std::span<const double> w) const;
  // With its gradient and Hessian (k x k by rows).
  ParametricPoint at(std::span<const double> w) const;
  // The probability that a unit belongs to (mixture) or failed by
  // (competing risks) mode 1: for the mixture p1 times the row's term of
  // mode 1 over the row's term, suspensions included; for competing risks
  // h1 / (h1 + h2) at the failure (at the geometric middle of an interval,
  // at the upper end of a left-censored unit), NaN for a suspension.
  double modeOneProbability(std::span<const double> w, const Observation& o) const;
  // One step of EM for the mixture: p1 the mean of the rows' probabilities
  // of mode 1, each mode's parameters one Newton step up the likelihood of
  // the rows weighted by those probabilities (a generalised EM step, which
  // never lowers the likelihood). False when no step climbs.
  bool expectationMaximisationStep(std::vector<double>& w) const;

 private:
  // A row on ln t: its kind and the logs of its ends (ln 0 = -inf).
  struct LogRow {
    int kind;
    double lower, upper, weight;
  };
  // Rows already merged and in order.
  TwoWeibullLikelihood(TwoWeibullModel model, std::vector<Observation> rows, bool merged);
  void prepare();

  TwoWeibullModel model_;
  std::vector<Observation> rows_;
  std::vector<LogRow> logRows_;
  double units_ = 0;
  double failures_ = 0;
  std::string problem_;
};

}  // namespace velmora::stats
