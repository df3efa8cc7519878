// The correlation coefficient of failure points on a probability paper, two
// ways, apart from the program's own code: the five sums in long double, each
// rounded to single as the screens' analysis keeps them, and the centred sums
// about the means in long double, the cc the points really have.
#pragma once

#include <cfloat>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "stats/life_scale.h"
#include "stats/stat_library.h"

namespace velmora::reference {

struct PaperPoints {
  std::vector<long double> x, y;
};

// x = value or ln(value - xo), y = ln(-ln(1 - F)) on the extreme-value
// paper and the screen's normal quantile of F on the normal one.
inline PaperPoints paperPoints(std::span<const float> values, std::span<const float> F, float xo,
                               LifeScale scale) {
  PaperPoints p;
  for (std::size_t j = 0; j < values.size() && j < F.size(); ++j) {
    const long double v = values[j];
    p.x.push_back(scale.logValues ? std::log(v - xo) : v);
    p.y.push_back(scale.extremeValue() ? std::log(-std::log(1.0L - F[j]))
                                       : static_cast<long double>(screenNormalQuantile(F[j])));
  }
  return p;
}

struct Correlation {
  std::optional<long double> single;  // from the single sums; nullopt: no spread left
  long double exact = 0;              // about the means
  // The single sums' centred n Sxx - Sx^2 and n Sxy - Sx Sy within 1 % of
  // the exact ones: the line keeps its digits.
  bool lineKept = true;
  std::optional<long double> singleError() const {
    if (!single) return std::nullopt;
    return std::fabs(*single - exact);
  }
};

inline Correlation correlation(const PaperPoints& p) {
  const std::size_t n = p.x.size();
  long double sx = 0, sxx = 0, sy = 0, syy = 0, sxy = 0, mx = 0, my = 0;
  for (std::size_t j = 0; j < n; ++j) {
    sx += p.x[j];
    sxy += p.x[j] * p.y[j];
    sxx += p.x[j] * p.x[j];
    sy += p.y[j];
    syy += p.y[j] * p.y[j];
  }
  const long double count = static_cast<long double>(n);
  mx = sx / count;
  my = sy / count;
  long double cxx = 0, cyy = 0, cxy = 0;
  for (std::size_t j = 0; j < n; ++j) {
    cxx += (p.x[j] - mx) * (p.x[j] - mx);
    cyy += (p.y[j] - my) * (p.y[j] - my);
    cxy += (p.x[j] - mx) * (p.y[j] - my);
  }
  Correlation c;
  c.exact = cxy / std::sqrt(cxx * cyy);
  const long double fx = static_cast<float>(sx), fxx = static_cast<float>(sxx);
  const long double fy = static_cast<float>(sy), fyy = static_cast<float>(syy);
  const long double fxy = static_cast<float>(sxy);
  const long double singleXx = count * fxx - fx * fx, singleYy = count * fyy - fy * fy;
  const long double singleXy = count * fxy - fx * fy;
  // Spread within the rounding of n Sxx (a few units of 2^-24) is none.
  if (singleXx > 2 * FLT_EPSILON * count * fxx && singleYy > 2 * FLT_EPSILON * count * fyy) {
    c.single =
        static_cast<float>(std::fmax(-1.0L, std::fmin(1.0L, singleXy / std::sqrt(singleXx * singleYy))));
  }
  c.lineKept = std::fabs(singleXx - count * cxx) <= 1e-2L * count * cxx &&
               std::fabs(singleXy - count * cxy) <= 1e-2L * std::fabs(count * cxy);
  return c;
}

}  // namespace velmora::reference
