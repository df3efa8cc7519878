// One row of life data: a unit (or `weight` identical units) known to have
// failed in the interval (lower, upper]. Exact failures have lower == upper,
// right-censored (suspended) units upper = +inf, left-censored units (found
// failed at the first inspection) lower = -inf; on a log-time scale a lower
// end at or below the location is left censoring too.
#pragma once

#include <limits>

namespace velmora::stats {

struct Observation {
  double lower = 0;
  double upper = 0;
  double weight = 1;
};

inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// Why a row cannot be used: a weight that is not a positive number, or ends
// that are not a range; nothing when it can.
inline const char* observationProblem(const Observation& o) {
  if (!(o.weight > 0) || !(o.weight < kUnbounded)) return "a weight that is not a positive number";
  if (o.lower != o.lower || o.upper != o.upper || o.upper < o.lower || o.lower == kUnbounded ||
      o.upper == -kUnbounded)
    return "an observation whose upper end lies below its lower end";
  return nullptr;
}

inline Observation exactFailure(double t, double weight = 1) { return {t, t, weight}; }
inline Observation rightCensored(double t, double weight = 1) { return {t, kUnbounded, weight}; }
inline Observation leftCensored(double t, double weight = 1) { return {-kUnbounded, t, weight}; }
inline Observation intervalCensored(double lower, double upper, double weight = 1) {
  return {lower, upper, weight};
}

}  // namespace velmora::stats
