#include "analysis/sample_checks.h"

#include <algorithm>
#include <limits>

#include "analysis/analysis_notices.h"
#include "model/program_state.h"
#include "platform/number_format.h"

namespace velmora {
namespace {

int16_t toCount(float value) {
  // Counts come from loading (at most 8000 read plus 9999 appended), far
  // inside the 16-bit range; anything else is clamped rather than wrapped.
  if (!(value > 0)) return 0;
  const long rounded = roundHalfEven(value);
  return static_cast<int16_t>(std::min<long>(rounded, std::numeric_limits<int16_t>::max()));
}

}  // namespace

int16_t failureCount(const Sample& sample) {
  const auto held = std::min(sample.pointValues.size(), sample.pointRanks.size());
  return static_cast<int16_t>(std::min<std::size_t>(toCount(sample.pointCount), held));
}

int16_t observationCount(const Sample& sample) { return toCount(sample.sampleSize); }

std::span<const float> failureValues(const Sample& sample) {
  return std::span<const float>(sample.pointValues).first(failureCount(sample));
}

std::span<const float> failureFractions(const Sample& sample) {
  return std::span<const float>(sample.pointRanks).first(failureCount(sample));
}

std::optional<std::string_view> findSampleProblem(const Sample& sample, const AnalysisOptions& options,
                                                  Distribution distribution) {
  const bool preRanked = options.analysisMode == AnalysisMode::PreRanked;
  const int16_t n = failureCount(sample);
  if (n == 0 || sample.noFailurePoint) {
    if (preRanked) return notice::kNoPoint;
    if (sample.dataValues.empty()) return notice::kEmptySample;
    // Ranking has turned every unit into a suspension; the notice names the
    // option that can have done it.
    if (options.rightCensorFrac < 1) return notice::kNoFailurePoint;
    if (options.rightCensor > 0) return notice::kNoFailureBelowCensor;
    return notice::kAllSuspended;
  }
  if (n == 1) return notice::kOneFailure;

  const std::span<const float> values = failureValues(sample);
  const std::span<const float> fractions = failureFractions(sample);
  if (preRanked) {
    // Ranking guarantees these for raw data; a file of points may break them.
    if (!std::is_sorted(values.begin(), values.end())) return notice::kPointsNotAscending;
    for (float F : fractions) {
      if (!(F > 0 && F <= 1)) return notice::kFractionOutOfRange;
      if (distribution == Distribution::Weibull && F == 1) return notice::kFractionOneOnWeibull;
    }
  }
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  if (*lowest == *highest) return notice::kEqualFailures;
  if (distribution != Distribution::Normal) {
    // The location search starts from the first entry of dataValues.
    if (sample.dataValues.empty()) return notice::kEmptySample;
    if (*lowest <= 0 || sample.dataValues.front() == 0) return notice::kValueNotPositive;
  }
  return std::nullopt;
}

}  // namespace velmora
