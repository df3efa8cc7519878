/*
 * Fits a Weibull distribution with a location xo to the sample in the program state and prints the
 * results as it goes. The location is chosen first, since the plot points, the regression and the
 * likelihood iteration all work on ln(x - xo). The regression's shape and scale go into the
 * state's fit and start the iteration, whose valid result then replaces them, so the percentile
 * bound at the end rests on the last fit stored. A failed check before the regression is accepted
 * abandons the analysis; a later failure only prints a notice.
 */
#include "analysis/weibull_analysis.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis_report.h"
#include "analysis/location_search.h"
#include "analysis/sample_checks.h"
#include "analysis/single_sum.h"
#include "analysis/stat_library.h"
#include "platform/machine.h"
#include "platform/number_format.h"
#include "model/program_state.h"

namespace velmora {
namespace {

using Extended = long double;

constexpr int16_t kPreRankedMode = 2;
// Two shape iterates this close count as converged.
constexpr Extended kShapeTolerance = 0.005L;
constexpr Extended kHalf = 0.5L;

void fillPlotPoints(Sample& sample, float xo) {
  const std::span<const float> values = failureValues(sample);
  const std::span<const float> fractions = failureFractions(sample);
  const std::size_t minimum = std::max<std::size_t>(values.size(), 100);
  if (sample.plotX.size() < minimum) sample.plotX.resize(minimum);
  if (sample.plotY.size() < minimum) sample.plotY.resize(minimum);
  for (std::size_t j = 0; j < values.size(); ++j) {
    sample.plotY[j] = static_cast<float>(std::log(-std::log(1.0L - fractions[j])));
    sample.plotX[j] = static_cast<float>(std::log(static_cast<Extended>(values[j]) - xo));
  }
}

// A small shape makes the gamma values too large for a single: at 0.05 the second is gamma(41),
// about 8e47. A large shape brings both close to 1, where rounding can turn their difference
// negative.
std::string_view momentsNotice(float shape) {
  return shape < 1 ? notice::kWeibullShapeSmall : notice::kWeibullShapeLarge;
}

}  // namespace

// Regresses x on y, so the shape is the reciprocal of the slope, and the scale is where the line
// crosses y = 0. The points (0, -1) and (1, 1) give sums Sx = 1, Sy = 0, Sxy = 1, Syy = 2, hence
// shape 4 / 2 = 2 and scale e^0.5 + xo. Points that all share one x make the divisor zero; the
// caller tests the results for being finite.
WeibullFit weibullGraphFit(const RegressionSums& s, float n, float xo) {
  WeibullFit fit;
  const Extended count = n;
  fit.shape = static_cast<float>((count * s.Syy - static_cast<Extended>(s.Sy) * s.Sy) /
                                 (count * s.Sxy - static_cast<Extended>(s.Sx) * s.Sy));
  fit.scale = static_cast<float>(
      std::exp((static_cast<Extended>(fit.shape) * s.Sx - s.Sy) / (count * fit.shape)) + xo);
  return fit;
}

// Mean and standard deviation from gamma(1 + 1/shape) and gamma(1 + 2/shape). Shape 1, scale 100
// and xo 0 give gammas 1 and 2, so both results are 100. Nothing is returned when a value leaves
// the range of a single or the variance comes out negative. The shape comes before the scale here,
// the reverse of weibullPaper and weibullCdf, and the compiler cannot catch a swap of two floats.
std::optional<WeibullMoments> weibullMoments(float shape, float scale, float xo) {
  const float g1 = gammaFn(static_cast<float>(1 + 1 / static_cast<Extended>(shape)));
  const float g2 = gammaFn(static_cast<float>(1 + 2 / static_cast<Extended>(shape)));
  const Extended spread = static_cast<Extended>(g2) - static_cast<Extended>(g1) * g1;
  if (!std::isfinite(g1) || !std::isfinite(g2) || spread < 0) return std::nullopt;
  WeibullMoments moments;
  const Extended width = static_cast<Extended>(scale) - xo;
  moments.xmean = static_cast<float>(width * g1 + xo);
  moments.sigx = static_cast<float>(width * std::sqrt(spread));
  if (!std::isfinite(moments.xmean) || !std::isfinite(moments.sigx)) return std::nullopt;
  return moments;
}

// Solves 1/b = S1/S0 - S2/n by repeated substitution, where S0 and S1 run over all observations
// but S2 and n over the failures alone. Without failures S2/n is 0/0, and an observation at or
// below xo spoils the logarithms; either way b is not finite and the result stays invalid.
WeibullMaxLikelihood weibullMaxLikelihood(std::span<const float> dataValues,
                                          std::span<const float> failures, float xo,
                                          float startShape, int maxPasses) {
  WeibullMaxLikelihood result;
  const Extended n = static_cast<Extended>(failures.size());
  SingleSum failureLogs;
  for (float x : failures) failureLogs.add(std::log(static_cast<Extended>(x) - xo));
  const Extended S2 = failureLogs.value();

  float b = startShape;
  Extended S0 = 0;
  // The cap: a damped iteration that has not settled in 1000 passes is
  // reported as not converged, with its last shape.
  for (int pass = 1;; ++pass) {
    result.passes = pass;
    // These sums round to single as they grow, so the order of the observations can change the
    // last digits.
    SingleSum powers, weightedLogs;
    for (float v : dataValues) {
      // The sign is dropped, so a value stored as negative enters by its magnitude.
      const float t = static_cast<float>(std::fabs(static_cast<Extended>(v)) - xo);
      const Extended power = std::pow(static_cast<Extended>(t), static_cast<Extended>(b));
      powers.add(power);
      weightedLogs.add(power * std::log(static_cast<Extended>(t)));
    }
    S0 = powers.value();
    const Extended S1 = weightedLogs.value();
    const float bOld = b;
    // For failures 1 and e with xo = 0 and b = 1: S0 = 3.718, S1 = 2.718, S2/n = 0.5, and the new
    // b is 1 / 0.231 = 4.33. The next pass then starts from the mean of old and new, 2.66.
    b = static_cast<float>(1 / (S1 / S0 - S2 / n));
    if (!std::isfinite(b)) return result;  // not valid
    // The full step is tested before it is halved; testing afterwards would accept steps twice as
    // large.
    if (std::fabs(static_cast<Extended>(b) - bOld) < kShapeTolerance) {
      result.converged = true;
      break;
    }
    if (pass >= maxPasses) break;
    b = static_cast<float>(kHalf * static_cast<Extended>(b) + kHalf * static_cast<Extended>(bOld));
  }
  result.shape = b;
  // S0 was summed at the shape the last pass began with, which on convergence is within 0.005 of
  // b.
  result.scale = static_cast<float>(std::pow(S0 / n, 1 / static_cast<Extended>(b)) + xo);
  result.valid = result.shape > 0 && std::isfinite(result.scale);
  return result;
}

// The line and the natural scale are inverse views of one axis: the line gives ln(x - xo) for a
// fraction, and natural turns that back into x. The parameters are captured by value, so the paper
// may outlive this call.
ProbabilityPaper weibullPaper(float scale, float shape, float xo) {
  ProbabilityPaper paper;
  paper.ordinate = [](float F) { return std::log(-std::log(1.0L - F)); };
  paper.line = [=](float F) {
    return std::log(static_cast<Extended>(weibullQuantile(F, scale, shape, xo)) - xo);
  };
  paper.natural = [=](Extended u) { return std::exp(u) + xo; };
  return paper;
}

AnalysisExit runWeibullAnalysis(ProgramState& state, Machine& machine) {
  TextScreen& text = machine.text;
  Sample& sample = state.sample;
  FitResults& fit = state.fit;
  const AnalysisOptions& options = state.options;

  printHeader(machine, sample, "Weibull");
  if (const auto problem = findSampleProblem(state, kWeibullCode)) {
    return abandonAnalysis(machine, options, *problem);
  }
  const LocationChoice location = chooseLocation(state, machine, kWeibullCode);
  if (!location.problem.empty()) return abandonAnalysis(machine, options, location.problem);
  const float xo = location.xo;
  fillPlotPoints(sample, xo);

  const WeibullFit graph = weibullGraphFit(location.sums, sample.pointCount, xo);
  if (!std::isfinite(graph.shape) || !std::isfinite(graph.scale)) {
    return abandonAnalysis(machine, options, notice::kScaleOutOfRange);
  }
  fit.shape = graph.shape;
  fit.scale = graph.scale;
  text.print("xo= ");
  text.printNumber(xo);
  text.print("by GRAPH  shape= ");
  text.printNumber(graph.shape);
  text.print("  scale(=x.63)= ");
  text.printNumber(graph.scale);
  text.print("  cc= ");
  text.printNumber(location.cc);
  text.newline();
  if (const auto moments = weibullMoments(graph.shape, graph.scale, xo)) {
    fit.xmean = moments->xmean;
    fit.sigx = moments->sigx;
    text.print("  xmean= ");
    text.printNumber(moments->xmean);
    text.print("  sigx= ");
    text.printNumber(moments->sigx);
    text.print("  covx= ");
    printQuotient(machine, moments->sigx, moments->xmean);
    text.newline();
  } else {
    printNotice(machine, momentsNotice(graph.shape));
  }

  if (options.analysisMode != kPreRankedMode) {
    // The count is held to the vector's size because a span's first() must not be asked for more
    // than it has.
    const std::span<const float> all = std::span<const float>(sample.dataValues)
                                           .first(std::min<std::size_t>(
                                               observationCount(sample), sample.dataValues.size()));
    const WeibullMaxLikelihood mle =
        weibullMaxLikelihood(all, failureValues(sample), xo, graph.shape);
    if (!mle.valid) {
      printNotice(machine, notice::kMaxLikelihoodFailed);
    } else {
      // An iteration that hit the cap still supplies the shape and scale below; only the notice
      // sets it apart.
      if (!mle.converged) {
        printConvergenceFailure(machine, mle.passes);
      }
      fit.shape = mle.shape;
      fit.scale = mle.scale;
      text.print("xo= ");
      text.printNumber(xo);
      text.print("by MAXLLHD  shape= ");
      text.printNumber(mle.shape);
      text.print("  scale(=x.63)= ");
      text.printNumber(mle.scale);
      text.newline();
      if (const auto moments = weibullMoments(mle.shape, mle.scale, xo)) {
        fit.xmean = moments->xmean;
        fit.sigx = moments->sigx;
        text.print(pictureNumber("  x.## =",
                                 weibullCdf(moments->xmean, mle.scale, mle.shape, xo)));
        text.print("  xmean= ");
        text.printNumber(moments->xmean);
        text.print("  sigx= ");
        text.printNumber(moments->sigx);
        text.print("  covx= ");
        printQuotient(machine, moments->sigx, moments->xmean);
        text.newline();
      } else {
        // Cleared so that the moments of the GRAPH fit do not stand beside the MAXLLHD shape and
        // scale.
        fit.xmean = 0;
        fit.sigx = 0;
        printNotice(machine, momentsNotice(mle.shape));
      }
    }
  }

  // Takes the parameters from the fit, so the bound is by MAXLLHD where that was valid and by
  // GRAPH otherwise, including pre-ranked points.
  const PercentileResult percentile =
      percentileBound(observationCount(sample), options.percentile, options.confidencePct,
                      weibullPaper(fit.scale, fit.shape, xo));
  fit.percentileBound = percentile.bound;
  printPercentileLine(machine, options, percentile);
  return finishReport(machine, options);
}

}  // namespace velmora
