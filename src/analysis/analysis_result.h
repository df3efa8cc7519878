// The record of one analysis: every number of its result screen, and the
// notice where the analysis stopped. The result screens print it and the
// plots read the fit it leaves in the program state.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/location_search.h"
#include "analysis/sample_checks.h"
#include "stats/percentile_bound.h"
#include "stats/regression_sums.h"

namespace velmora {

// Mean, spread and coefficient of variation of x under a fit.
struct FitMoments {
  float xmean = 0;
  float sigx = 0;
  std::optional<float> covx;  // sigx / xmean; nullopt ("undefined") when xmean is 0
  // The fraction F(xmean), shown as "x.## =" on the MAXLLHD lines of Weibull
  // and Lognormal; 0.5 for Normal.
  float meanFraction = 0;
};

// The parameters of one fit under their printed names. Only the fields of
// the analysed distribution are set; the others stay 0.
struct FitValues {
  float xo = 0;       // location; 0 for Normal
  float shape = 0;    // Weibull
  float scale = 0;    // Weibull: the 63.2 % point, location included
  float lnMean = 0;   // Lognormal: mean of ln(x - xo)
  float lnSigma = 0;  // Lognormal: standard deviation of ln(x - xo)
  // Normal: the fitted mean and sigma of x. Weibull and Lognormal: the mean
  // and spread that follow from the parameters, nullopt when they leave the
  // single range; momentsNote is then the notice printed in their place.
  std::optional<FitMoments> moments;
  std::string_view momentsNote;
};

// The least-squares line on the distribution's probability paper ("GRAPH").
struct GraphFit : FitValues {
  float cc = 0;         // correlation coefficient at xo, above 0
  RegressionSums sums;  // of the failure points at xo
};

enum class MaxLikelihoodStatus {
  NotRun,      // pre-ranked points: no MAXLLHD line
  ClosedForm,  // Normal or Lognormal without suspended units: the mean and
               // sample deviation (of ln(x - xo) for Lognormal)
  Iterated,    // the iteration on the censored likelihood ran; see converged
  Failed,      // the iteration left the range of numbers: a notice, and the
               // GRAPH values stay the fit
};

// The maximum-likelihood fit with suspended units ("MAXLLHD").
struct MaxLikelihoodFit : FitValues {
  MaxLikelihoodStatus status = MaxLikelihoodStatus::NotRun;
  int passes = 0;          // iterations that ran (Iterated, Failed)
  bool converged = false;  // settled before the cap ("convergence failure" when not)

  // True when it replaces the GRAPH values as the fit.
  bool fitted() const {
    return status == MaxLikelihoodStatus::ClosedForm || status == MaxLikelihoodStatus::Iterated;
  }
};

// The phases of an analysis in their order. Only the first three can stop it.
enum class AnalysisPhase { SampleChecks, LocationSearch, GraphFit, MaxLikelihood, PercentileBound };

struct AnalysisResult {
  Distribution distribution = Distribution::Weibull;
  // The counts of the header line: N observations, n failed.
  float observed = 0;
  float failed = 0;
  // N - n, as the header line prints it.
  float suspended() const { return static_cast<float>(static_cast<long double>(observed) - failed); }

  // The notice that ended the analysis (see analysis_report.h) and the phase
  // it ended in; empty while the analysis runs on.
  std::string_view stop;
  AnalysisPhase stopPhase = AnalysisPhase::SampleChecks;

  // Weibull and Lognormal, once the sample checks pass: the ten-step table,
  // the suggested location and its cc.
  std::optional<LocationGrid> location;
  // Once the sample checks pass: the failure points' ordinates on the
  // distribution's paper, shared by the search, GRAPH and the plot points.
  std::optional<PaperOrdinates> ordinates;
  float xo = 0;  // the location of the fits, as the prompt accepted it

  std::optional<GraphFit> graph;
  MaxLikelihoodFit maxllhd;
  std::optional<PercentileResult> percentile;

  bool stopped() const { return !stop.empty(); }
  // Whether the screen asks for the location parameter after the search:
  // Weibull or Lognormal with a location of positive cc.
  bool asksLocation() const {
    return distribution != Distribution::Normal && location && location->bestK > 0;
  }
  // Whether the analysis ran to its percentile line.
  bool complete() const { return !stopped() && percentile.has_value(); }
  // The fit of the percentile line and the plots: MAXLLHD when it fitted,
  // else GRAPH; all zero when the analysis stopped before the GRAPH fit.
  const FitValues& finalFit() const {
    static const FitValues kNoFit;
    if (maxllhd.fitted()) return maxllhd;
    return graph ? *graph : kNoFit;
  }
};

}  // namespace velmora
