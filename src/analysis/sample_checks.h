// Checks of a ranked or pre-ranked sample before any fit: the cases that
// would make a fit divide by zero or take the logarithm of a value <= 0.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "model/analysis_vocabulary.h"

namespace velmora {

struct AnalysisOptions;
struct Sample;

// n, the number of failure points, as an integer (never more than the point
// arrays hold).
int16_t failureCount(const Sample& sample);
// N, all observations, as an integer.
int16_t observationCount(const Sample& sample);
// The failure values and their fractions, entries 1..n.
std::span<const float> failureValues(const Sample& sample);
std::span<const float> failureFractions(const Sample& sample);

// The notice (analysis_report.h) for a sample that the distribution's fit
// cannot take, or nullopt when the fit can run. Reads the analysis mode and
// the right-censor options, which name the notice of a sample without
// failure points.
std::optional<std::string_view> findSampleProblem(const Sample& sample, const AnalysisOptions& options,
                                                  Distribution distribution);

}  // namespace velmora
