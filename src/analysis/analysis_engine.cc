#include "analysis/analysis_engine.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "analysis/analysis_notices.h"
#include "analysis/location_search.h"
#include "analysis/sample_checks.h"
#include "model/program_state.h"
#include "stats/censored_normal_fit.h"
#include "stats/extended.h"
#include "stats/lognormal_analysis.h"
#include "stats/normal_analysis.h"
#include "stats/stat_library.h"
#include "stats/sum_precision.h"
#include "stats/weibull_analysis.h"

namespace velmora {
namespace {

// Upper end of the location parameter as a fraction of the smallest magnitude.
constexpr Extended kLocationLimit = 0.99999L;
constexpr float kNormalMeanFraction = 0.5f;

// The observations as ranking left them, suspended ones included.
std::span<const float> allObservations(const Sample& sample) {
  return std::span<const float>(sample.dataValues)
      .first(std::min<std::size_t>(observationCount(sample), sample.dataValues.size()));
}

FitMoments momentsOf(float xmean, float sigx, float meanFraction) {
  return FitMoments{xmean, sigx, quotient(sigx, xmean), meanFraction};
}

// Weibull: the moments of the fit, or the notice that replaces them.
void setWeibullMoments(FitValues& fit) {
  if (const auto m = weibullMoments(fit.shape, fit.scale, fit.xo)) {
    fit.moments = momentsOf(m->xmean, m->sigx, weibullCdf(m->xmean, fit.scale, fit.shape, fit.xo));
  } else {
    fit.momentsNote = fit.shape < 1 ? notice::kWeibullShapeSmall : notice::kWeibullShapeLarge;
  }
}

// Lognormal: the mean M + xo and spread S of x, or the notice.
void setLognormalMoments(FitValues& fit) {
  if (const auto m = lognormalMoments(fit.lnMean, fit.lnSigma)) {
    const float mean = static_cast<float>(static_cast<Extended>(m->M) + fit.xo);
    fit.moments = momentsOf(mean, m->S, lognormalMeanFraction(m->M, fit.lnMean, fit.lnSigma));
  } else {
    fit.momentsNote = notice::kLogSigmaLarge;
  }
}

// MAXLLHD of a normal distribution on the scale of the line's sums: x for
// Normal, ln(x - xo) for Lognormal. Without suspended units it is the mean and
// sample deviation of the failures; with them, Newton-Raphson on the censored
// likelihood from the GRAPH line.
struct NormalScaleFit {
  MaxLikelihoodStatus status = MaxLikelihoodStatus::Failed;
  NormalParameters fit;
  int iterations = 0;
  bool converged = false;
};

NormalScaleFit normalScaleMaxLikelihood(const Sample& sample, const RegressionSums& sums,
                                        const NormalParameters& graph, bool logScale, float xo) {
  NormalScaleFit result;
  if (sample.sampleSize == sample.pointCount) {
    result.status = MaxLikelihoodStatus::ClosedForm;
    result.fit = sampleMeanAndDeviation(sums, sample.pointCount);
    result.converged = true;
    return result;
  }
  std::vector<long double> suspensions;
  for (float v : allObservations(sample)) {
    if (!(v < 0)) continue;
    suspensions.push_back(logScale ? std::log(-static_cast<Extended>(v) - xo) : static_cast<Extended>(-v));
  }
  const NormalParameters failures = failureMeanAndSpread(sums, sample.pointCount);
  const CensoredNormalFit mle = censoredNormalFit(suspensions, sample.pointCount, failures.mean,
                                                  failures.sigma, graph.mean, graph.sigma);
  result.iterations = mle.iterations;
  if (!mle.valid) return result;
  result.status = MaxLikelihoodStatus::Iterated;
  result.fit = NormalParameters{mle.mu, mle.sigma};
  result.converged = mle.converged;
  return result;
}

// GRAPH from the line's sums at xo.
GraphOutcome graphFromSums(const Sample& sample, Distribution distribution, float xo,
                           const RegressionSums& sums) {
  GraphOutcome outcome;
  const int16_t n = failureCount(sample);
  const std::optional<float> cc = correlationCoefficient(sums, n);
  // A line of zero or negative slope has no shape or spread to offer.
  if (!cc || !(*cc > 0)) {
    outcome.problem = notice::kNoLine;
    return outcome;
  }
  // Nor has one whose cc, or the line itself, the sums' rounding made up.
  if (!roundingBoundsClear(sums, n)) {
    const PaperOrdinates ordinates = paperOrdinates(failureFractions(sample), n, lifeScale(distribution));
    const std::span<const float> values = failureValues(sample);
    if (!sumsKeepDigits(sums, values.first(std::min<size_t>(n, values.size())), xo, ordinates.y,
                        lifeScale(distribution))) {
      outcome.problem = notice::kNoLine;
      return outcome;
    }
  }
  GraphFit fit;
  fit.xo = xo;
  fit.cc = *cc;
  fit.sums = sums;
  switch (distribution) {
    case Distribution::Normal: {
      const NormalParameters line = normalLineFit(sums, sample.pointCount);
      fit.moments = momentsOf(line.mean, line.sigma, kNormalMeanFraction);
      break;
    }
    case Distribution::Lognormal: {
      const NormalParameters line = normalLineFit(sums, sample.pointCount);
      fit.lnMean = line.mean;
      fit.lnSigma = line.sigma;
      setLognormalMoments(fit);
      break;
    }
    default: {
      const WeibullFit line = weibullGraphFit(sums, sample.pointCount, xo);
      if (!std::isfinite(line.shape) || !std::isfinite(line.scale)) {
        outcome.problem = notice::kScaleOutOfRange;
        return outcome;
      }
      fit.shape = line.shape;
      fit.scale = line.scale;
      setWeibullMoments(fit);
      break;
    }
  }
  outcome.fit = fit;
  return outcome;
}

}  // namespace

float acceptedLocation(float xo, float x1) {
  if (xo < 0 || static_cast<Extended>(xo) > kLocationLimit * x1) return 0;
  return xo;
}

GraphOutcome fitGraph(const Sample& sample, Distribution distribution, float xo) {
  return graphFromSums(sample, distribution, xo,
                       regressionSums(failureValues(sample), xo, failureFractions(sample),
                                      failureCount(sample), lifeScale(distribution)));
}

MaxLikelihoodFit fitMaxLikelihood(const Sample& sample, Distribution distribution, const GraphFit& graph) {
  MaxLikelihoodFit fit;
  fit.xo = graph.xo;
  if (distribution == Distribution::Weibull) {
    const WeibullMaxLikelihood mle =
        weibullMaxLikelihood(allObservations(sample), failureValues(sample), graph.xo, graph.shape);
    fit.passes = mle.passes;
    if (!mle.valid) {
      fit.status = MaxLikelihoodStatus::Failed;
      return fit;
    }
    fit.status = MaxLikelihoodStatus::Iterated;
    fit.converged = mle.converged;
    fit.shape = mle.shape;
    fit.scale = mle.scale;
    setWeibullMoments(fit);
    return fit;
  }

  const bool logScale = distribution == Distribution::Lognormal;
  const NormalParameters line = logScale ? NormalParameters{graph.lnMean, graph.lnSigma}
                                         : NormalParameters{graph.moments->xmean, graph.moments->sigx};
  const NormalScaleFit mle = normalScaleMaxLikelihood(sample, graph.sums, line, logScale, graph.xo);
  fit.status = mle.status;
  fit.passes = mle.iterations;
  fit.converged = mle.converged;
  if (!fit.fitted()) return fit;
  if (logScale) {
    fit.lnMean = mle.fit.mean;
    fit.lnSigma = mle.fit.sigma;
    setLognormalMoments(fit);
  } else {
    fit.moments = momentsOf(mle.fit.mean, mle.fit.sigma, kNormalMeanFraction);
  }
  return fit;
}

ProbabilityPaper fittedPaper(Distribution distribution, const FitValues& fit) {
  switch (distribution) {
    case Distribution::Normal: {
      const FitMoments m = fit.moments.value_or(FitMoments{});
      return normalPaper(m.xmean, m.sigx);
    }
    case Distribution::Lognormal: return lognormalPaper(fit.lnMean, fit.lnSigma, fit.xo);
    default: return weibullPaper(fit.scale, fit.shape, fit.xo);
  }
}

PercentileResult estimatePercentile(const Sample& sample, const AnalysisOptions& options,
                                    Distribution distribution, const FitValues& fit,
                                    const PercentileRankCache* ranks) {
  const int16_t n = observationCount(sample);
  if (ranks == nullptr)
    return percentileBound(n, options.percentile, options.confidencePct, fittedPaper(distribution, fit));
  return percentileBound(n, options.percentile, fittedPaper(distribution, fit),
                         ranks->ranks(n, options.percentile, options.confidencePct));
}

AnalysisResult startAnalysis(const Sample& sample, const AnalysisOptions& options) {
  AnalysisResult result;
  result.distribution =
      options.distribution == Distribution::Normal || options.distribution == Distribution::Lognormal
          ? options.distribution
          : Distribution::Weibull;
  result.observed = sample.sampleSize;
  result.failed = sample.pointCount;
  if (const auto problem = findSampleProblem(sample, options, result.distribution)) {
    result.stop = *problem;
    result.stopPhase = AnalysisPhase::SampleChecks;
    return result;
  }
  result.ordinates =
      paperOrdinates(failureFractions(sample), failureCount(sample), lifeScale(result.distribution));
  if (result.distribution == Distribution::Normal) return result;
  result.location = searchLocation(sample, *result.ordinates);
  if (result.location->digitsLost) {
    // No table of rounding noise, and no suggestion from it.
    result.location.reset();
    result.stop = notice::kNoLine;
    result.stopPhase = AnalysisPhase::LocationSearch;
    return result;
  }
  if (result.location->bestK == 0) {
    result.stop = notice::kNoPositiveCc;
    result.stopPhase = AnalysisPhase::LocationSearch;
  }
  return result;
}

void fitAtLocation(AnalysisResult& result, const Sample& sample, const AnalysisOptions& options, float xo,
                   const PercentileRankCache* ranks) {
  if (result.stopped()) return;
  result.xo = result.distribution == Distribution::Normal ? 0.0f : xo;
  // The search has summed the line at its steps and its suggestion already.
  const RegressionSums* searched = result.location ? result.location->sumsAt(result.xo) : nullptr;
  // Elsewhere the ordinates of step 1 serve.
  GraphOutcome graph;
  if (searched) {
    graph = graphFromSums(sample, result.distribution, result.xo, *searched);
  } else if (result.ordinates) {
    graph = graphFromSums(sample, result.distribution, result.xo,
                          regressionSums(failureValues(sample), result.xo, *result.ordinates));
  } else {
    graph = fitGraph(sample, result.distribution, result.xo);
  }
  if (!graph.fit) {
    result.stop = graph.problem;
    result.stopPhase = AnalysisPhase::GraphFit;
    return;
  }
  result.graph = *graph.fit;
  if (options.analysisMode != AnalysisMode::PreRanked) {
    result.maxllhd = fitMaxLikelihood(sample, result.distribution, *result.graph);
  }
  result.percentile = estimatePercentile(sample, options, result.distribution, result.finalFit(), ranks);
}

AnalysisResult analyseSample(const Sample& sample, const AnalysisOptions& options, float xo) {
  AnalysisResult result = startAnalysis(sample, options);
  const float location = result.location ? acceptedLocation(xo, result.location->x1) : 0.0f;
  fitAtLocation(result, sample, options, location);
  return result;
}

void fillPlotPoints(Sample& sample, Distribution distribution, float xo) {
  fillPlotPoints(
      sample, paperOrdinates(failureFractions(sample), failureCount(sample), lifeScale(distribution)), xo);
}

void fillPlotPoints(Sample& sample, const PaperOrdinates& ordinates, float xo) {
  const std::span<const float> values = failureValues(sample);
  const std::span<const float> fractions = failureFractions(sample);
  const std::size_t minimum = std::max<std::size_t>(values.size(), 100);
  if (sample.plotX.size() < minimum) sample.plotX.resize(minimum);
  if (sample.plotY.size() < minimum) sample.plotY.resize(minimum);
  for (std::size_t j = 0; j < values.size(); ++j) {
    sample.plotY[j] = j < ordinates.y.size()
                          ? singleOrdinate(ordinates, j)
                          : static_cast<float>(extendedOrdinate(fractions[j], ordinates.scale));
    sample.plotX[j] = ordinates.scale.logValues ? singleLogDifference(values[j], xo) : values[j];
  }
}

FitResults plotFitResults(const AnalysisResult& result) {
  FitResults fit;
  if (result.stopped() && result.stopPhase != AnalysisPhase::GraphFit) return fit;
  fit.xo = result.xo;
  if (!result.graph) return fit;
  const FitValues& final = result.finalFit();
  fit.shape = final.shape;
  fit.scale = final.scale;
  fit.lnMean = final.lnMean;
  fit.lnSigma = final.lnSigma;
  if (final.moments) {
    fit.xmean = final.moments->xmean;
    fit.sigx = final.moments->sigx;
  }
  if (result.percentile) fit.percentileBound = result.percentile->bound;
  return fit;
}

}  // namespace velmora
