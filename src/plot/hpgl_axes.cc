#include "plot/hpgl_axes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/number_format.h"

namespace velmora {
namespace {

// Single-precision constants of the checks. The common logarithm is taken as
// ln / 2.303 (not ln 10), which keeps the decimals of steps such as .1 and
// .01 at 1 and 2 despite their binary rounding.
constexpr float kLog10Divisor = 2.303f;
constexpr float kMinStep = 0.0001f;
constexpr float kMostNegativeStep = -10000.0f;
constexpr float kLargestStep = 100000.0f;
constexpr float kDecadeSlack = 0.001f;  // a ratio of 9.99... still counts as a decade
constexpr float kLogSmallestMinimum = 0.00001f;
constexpr float kLogOneDecadeMinimum = 0.0001f;
constexpr float kLogLargestMaximum = 100000.0f;

std::string axisName(const PlotAxis& axis) { return std::string(1, axis.letter); }

// Division values of a logarithmic axis with 1 to 4 decades, as multiples of
// the minimum.
constexpr std::array<float, 9> kOneDecade = {1.5f, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::array<float, 7> kTwoDecades = {2, 4, 6, 10, 20, 40, 60};
constexpr std::array<float, 8> kThreeDecades = {2, 4, 10, 20, 40, 100, 200, 400};
constexpr std::array<float, 7> kFourDecades = {3, 10, 30, 100, 300, 1000, 3000};
constexpr int kMaxTableDecades = 8;

template <size_t N>
void fillMultiples(const std::array<float, N>& multiples, float minimum, std::vector<float>& out) {
  for (float m : multiples) out.push_back(static_cast<float>(double(m) * double(minimum)));
}

std::optional<std::string> checkLogAxis(PlotAxis& axis) {
  std::string message = axisName(axis) + " axis values cannot fit into 6 characters";
  double decades = std::floor(std::log10(double(axis.maximum) / double(axis.minimum)) + kDecadeSlack);
  // A non-positive or degenerate range has no decade count; 0 leads to the
  // scaling message if nothing below stops the axis first.
  if (!std::isfinite(decades)) decades = 0;
  axis.decadeCount = static_cast<int16_t>(std::clamp(decades, -1000.0, 1000.0));
  if (axis.minimum < kLogOneDecadeMinimum && axis.decadeCount == 1) return message;
  if (axis.minimum < kLogSmallestMinimum && axis.decadeCount != 1) return message;
  if (axis.maximum > kLogLargestMaximum) return message;
  return std::nullopt;
}

// True when an end value of a linear axis needs more than the 6 characters
// of a value label with the axis decimals.
bool endValueTooLong(float value, int decimals) {
  if (value == 0) return false;
  double l = std::log(std::fabs(double(value))) / kLog10Divisor;
  if (value >= 0) return (l + decimals > 4 && decimals != 0) || (l > 5 && decimals == 0);
  return (l + decimals > 3 && decimals != 0) || (l > 4 && decimals == 0);
}

std::optional<std::string> checkLinearAxis(PlotAxis& axis) {
  if (std::fabs(axis.step) < kMinStep) {
    return axisName(axis) + "-axis divisions, " + plotterNumber(axis.step) + " are too small";
  }
  if (axis.step < kMostNegativeStep || axis.step > kLargestStep) {
    return axisName(axis) + "-axis divisions, " + plotterNumber(axis.step) + " are too big";
  }
  double decimals = -std::floor(std::log(std::fabs(double(axis.step))) / kLog10Divisor);
  axis.decimals = static_cast<int16_t>(std::max(decimals, 0.0));
  if (endValueTooLong(axis.minimum, axis.decimals) || endValueTooLong(axis.maximum, axis.decimals)) {
    return axisName(axis) + "-axis values cannot fit into 6 characters";
  }
  double n = (double(axis.maximum) - double(axis.minimum)) / double(axis.step) - 1;
  long count = std::isfinite(n) ? roundHalfEven(std::clamp(n, -1e6, 1e6)) : 0;
  if (count > kMaxLinearDivisions) {
    return "Too many divisions along " + axisName(axis) + "-axis (15 allowed)";
  }
  axis.divisionCount = static_cast<int16_t>(std::max(count, -1L));
  return std::nullopt;
}

// Value text of a linear axis: the value rounded half away from zero to the
// axis decimals, always with a decimal point.
std::string formatLinearValue(float value, int decimals) {
  float half = static_cast<float>(std::pow(10.0, -decimals) / 2);
  if (-half <= value && value <= half) return "0." + std::string(decimals, '0');
  float shifted = static_cast<float>(value > 0 ? double(value) + half : double(value) - half);
  std::string text = plotterNumber(shifted);
  std::string sign;
  if (!text.empty() && (text[0] == ' ' || text[0] == '-')) {
    if (text[0] == '-') sign = "-";
    text.erase(0, 1);
  }
  // Exponent form: move the point by the exponent, padding with zeros.
  size_t e = text.find_first_of("Ee");
  if (e != std::string::npos) {
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string mantissa = text.substr(0, e);
    size_t point = mantissa.find('.');
    std::string digits = mantissa;
    long pointAt = static_cast<long>(mantissa.size());
    if (point != std::string::npos) {
      digits.erase(point, 1);
      pointAt = static_cast<long>(point);
    }
    pointAt += exponent;
    if (pointAt <= 0) {
      text = "." + std::string(static_cast<size_t>(-pointAt), '0') + digits;
    } else if (pointAt >= static_cast<long>(digits.size())) {
      text = digits + std::string(static_cast<size_t>(pointAt) - digits.size(), '0');
    } else {
      text = digits.substr(0, static_cast<size_t>(pointAt)) + "." +
             digits.substr(static_cast<size_t>(pointAt));
    }
  }
  size_t point = text.find('.');
  std::string integer = point == std::string::npos ? text : text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  if (integer.empty()) integer = "0";
  return sign + integer + "." + fraction.substr(0, std::min<size_t>(fraction.size(), decimals));
}

// Value text of a logarithmic axis: the leading digit (two digits for the
// 1.5 division of a one-decade axis) placed in its decade.
std::string formatLogValue(float value, int decadeCount) {
  double e = std::log10(double(value)) + kDecadeSlack;
  if (!std::isfinite(e)) return "0";  // the axis checks keep values positive
  long k = static_cast<long>(std::floor(e));
  double f = e - static_cast<double>(k);
  std::string digits;
  if (decadeCount != 1) {
    digits = std::to_string(static_cast<long>(std::floor(std::pow(10.0, f))));
  } else {
    k -= 1;
    long m = static_cast<long>(std::floor(std::pow(10.0, f + 1)));
    if (m != 15) {
      digits = std::to_string(m).substr(0, 1);
      k += 1;
    } else if (k > -1) {
      digits = "15";
    } else if (k == -1) {
      digits = "1.5";
      k = 0;
    } else {
      digits = "15";
      k += 1;
    }
  }
  // Decades -5..5; the axis checks keep the values inside.
  static constexpr std::array<std::string_view, 5> kFractionPrefix = {".0000", ".000", "0.00", "0.0", "0."};
  if (k >= -5 && k <= -1) return std::string(kFractionPrefix[static_cast<size_t>(k + 5)]) + digits;
  if (k >= 1 && k <= 5) return digits + std::string(static_cast<size_t>(k), '0');
  return digits;
}

}  // namespace

std::optional<std::string> checkAxis(PlotAxis& axis) {
  return axis.linear ? checkLinearAxis(axis) : checkLogAxis(axis);
}

std::optional<std::string> axisDivisions(PlotAxis& axis, std::vector<float>& divisions) {
  divisions.clear();
  if (axis.linear) {
    // checkAxis has capped the count at 15.
    for (int i = 1; i <= std::min<int>(axis.divisionCount, kMaxLinearDivisions); ++i) {
      divisions.push_back(static_cast<float>(double(axis.minimum) + i * double(axis.step)));
    }
    return std::nullopt;
  }
  switch (axis.decadeCount) {
    case 1: fillMultiples(kOneDecade, axis.minimum, divisions); break;
    case 2: fillMultiples(kTwoDecades, axis.minimum, divisions); break;
    case 3: fillMultiples(kThreeDecades, axis.minimum, divisions); break;
    case 4: fillMultiples(kFourDecades, axis.minimum, divisions); break;
    default:
      if (axis.decadeCount < 5 || axis.decadeCount > kMaxTableDecades) return "Error in axis scaling";
      {
        double multiple = 10;
        for (int i = 1; i < axis.decadeCount; ++i, multiple *= 10) {
          divisions.push_back(static_cast<float>(multiple * double(axis.minimum)));
        }
      }
  }
  axis.divisionCount = static_cast<int16_t>(divisions.size());
  return std::nullopt;
}

std::string formatAxisValue(float value, const PlotAxis& axis) {
  return axis.linear ? formatLinearValue(value, axis.decimals) : formatLogValue(value, axis.decadeCount);
}

}  // namespace velmora
