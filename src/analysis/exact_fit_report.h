// The exact maximum-likelihood fit of a record: its parameters with their
// bounds and covariance, the lives and reliabilities asked for, and the
// measures of fit, from one fit of the sample.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_request.h"
#include "analysis/fitted_distribution.h"
#include "model/analysis_vocabulary.h"
#include "stats/exact_moments.h"
#include "stats/goodness_of_fit.h"
#include "stats/location_scale_fit.h"
#include "stats/location_scale_likelihood.h"
#include "stats/reported_parameters.h"

namespace velmora {

struct MleReport {
  // The location the fit holds (0 for Normal) and how its iteration ended.
  double xo = 0;
  int iterations = 0;
  bool converged = false;
  // The fit on its own scale: y = ln(t - xo) (or t) is mu + sigma Z.
  double mu = 0, sigma = 0;
  // The parameters the criteria count: the fitted ones and a searched
  // location.
  int parameterCount = 0;
  // Mean, standard deviation and their ratio of the fitted distribution of
  // x; nothing where they are not finite.
  std::optional<ExactMoments> moments;
  std::vector<stats::NamedEstimate> parameters;
  stats::NamedCovariance covariance;
  stats::BoundSettings settings;
  std::vector<stats::LifeAnswer> lives;
  std::vector<stats::ReliabilityAnswer> reliabilities;
  stats::InformationCriteria criteria;
  double andersonDarling = 0;
  // Why a question has no answer (a time at or below the location), in
  // order; the answers above leave them out.
  std::vector<std::string> problems;
};

// The report of one fit. `parameters` is the fit's count for the criteria
// (one more for a searched location). REQUIRES: fit has no problem.
MleReport mleReport(const stats::LikelihoodBounds& bounds, const MleQuestions& questions, int parameters,
                    double units, const stats::BenardSteps& steps);

// What an exact fit was made of: the likelihood of its units (the Benard
// steps come from the same failures and suspensions, which the report is
// handed again).
struct ExactFitInputs {
  stats::LocationScaleLikelihood likelihood;
};

// An exact fit made before the whole analysis of a sample: exactFitAlone of
// the sample's values as written (failures in order, then the suspended
// units in file order) at location 0 under `distribution`, without a
// problem.
struct KnownExactFit {
  FittedDistribution distribution = FittedDistribution::Weibull;
  stats::LocationScaleFit fit;
  // Kept where a caller asks (a single sample: a fleet's would take more
  // room than its values), so that the report makes neither again.
  std::shared_ptr<const ExactFitInputs> inputs;
};

// The report of the exact fit of a ranked sample's failures and suspended
// units (positive magnitudes) under `distribution` (Weibayes for Weibull
// with questions.fixedShape) at location xo, bounded at `confidence` (a
// fraction). Weibayes takes the lower bound of its scale from the
// chi-square of its failures, and holds with none. Nothing when the exact
// fit has no result (`problem` says why, when given). With `known`, the fit
// exactFitAlone made of the same failures and suspensions at location 0,
// that fit (and its inputs, where kept) is taken instead of fitting again
// when its distribution is `distribution`, xo is 0 and no shape is fixed
// (the report is the same, bit for bit).
std::optional<MleReport> exactFitReport(std::span<const double> failures,
                                        std::span<const double> suspensions,
                                        FittedDistribution distribution, double xo,
                                        const MleQuestions& questions, double confidence,
                                        bool locationSearched, std::string* problem = nullptr,
                                        const KnownExactFit* known = nullptr);

// The report of a fit of observations of any kind (exact, censored on
// either side, in intervals) through the fit of any row of the table: the
// families that are not location-scale (Gamma). Nothing when the fit has no
// result (`problem` says why, when given).
std::optional<MleReport> observationsReport(std::span<const stats::Observation> data, FittedDistribution d,
                                            double xo, const MleQuestions& questions, double confidence,
                                            bool locationSearched, std::string* problem = nullptr);

// The model of a distribution at location xo (Weibayes with a fixed shape).
stats::LocationScaleModel exactFitModel(FittedDistribution distribution, double xo,
                                        std::optional<double> fixedShape);

// The exact fit alone, without bounds or answers: the fit exactFitReport
// makes of the same data, in the same order, bit for bit. No Weibayes.
// Callers that fit first and analyse later hand it back as a KnownExactFit.
stats::LocationScaleFit exactFitAlone(std::span<const double> failures, std::span<const double> suspensions,
                                      FittedDistribution distribution, double xo);

// exactFitAlone's fit at location 0, with its inputs kept.
KnownExactFit knownExactFit(std::span<const double> failures, std::span<const double> suspensions,
                            FittedDistribution distribution);

// The location of the two-parameter Exponential: the first failure less
// theta / n, theta the sum of the times beyond the first failure over r - 1
// (the unbiased estimates of Epstein and Sobel for a test that stops at the
// r-th failure; the likelihood itself grows up to the first failure, where
// the fit would hold a failure at its location). At that location the
// exact fit's mean life above it is theta again when no unit was suspended
// before the first failure. Nothing with fewer than two failures.
std::optional<double> exponentialLocation(std::span<const double> failures,
                                          std::span<const double> suspensions);

}  // namespace velmora
