// e^x = 2^k e^r, k = round(x / ln 2), r = x - k ln 2 in two parts (Cody and
// Waite), |r| <= ln 2 / 2, where e^r's Taylor series to r^13 is below 1e-17
// relative. k is taken by adding 1.5 * 2^52 (the sum's low bits are k) and
// 2^k is made as 2^k1 2^k2 with k1 + k2 = k, both halves inside the normal
// exponents, so that results in the subnormal range and at the top round
// through one multiplication. No branch and no library call: the compiler
// vectorises the loop (OpenMP's simd directive) with the lanes of each
// instruction set the function is cloned for.
#include "stats/vector_exp.h"

#include <bit>
#include <cstdint>

namespace velmora::stats {
namespace {

constexpr double kLog2e = 1.4426950408889634074;
constexpr double kLn2High = 6.93147180369123816490e-01;  // ln 2 to 32 bits
constexpr double kLn2Low = 1.90821492927058770002e-10;   // the rest
constexpr double kShifter = 0x1.8p52;
constexpr double kLowest = -745.2, kHighest = 709.8;

inline double expOf(double x) {
  x = x < kLowest ? kLowest : x;
  x = x > kHighest ? kHighest : x;
  const double shifted = x * kLog2e + kShifter;
  const double k = shifted - kShifter;
  const double r = (x - k * kLn2High) - k * kLn2Low;
  double p = 1.0 / 6227020800;  // 1/13!
  p = p * r + 1.0 / 479001600;
  p = p * r + 1.0 / 39916800;
  p = p * r + 1.0 / 3628800;
  p = p * r + 1.0 / 362880;
  p = p * r + 1.0 / 40320;
  p = p * r + 1.0 / 5040;
  p = p * r + 1.0 / 720;
  p = p * r + 1.0 / 120;
  p = p * r + 1.0 / 24;
  p = p * r + 1.0 / 6;
  p = p * r + 0.5;
  p = p * r + 1;
  p = p * r + 1;
  // k1 = k / 2 rounded, k2 = k - k1, each as its biased exponent.
  const double k1 = (0.5 * k + kShifter) - kShifter;
  const double k2 = k - k1;
  const auto shifterBits = std::bit_cast<int64_t>(kShifter);
  const int64_t e1 = std::bit_cast<int64_t>(k1 + kShifter) - shifterBits + 1023;
  const int64_t e2 = std::bit_cast<int64_t>(k2 + kShifter) - shifterBits + 1023;
  return p * std::bit_cast<double>(e1 << 52) * std::bit_cast<double>(e2 << 52);
}

}  // namespace

__attribute__((target_clones("avx2", "default"))) void expOfEach(const double* x, double* out, size_t n) {
#pragma omp simd
  for (size_t i = 0; i < n; ++i) out[i] = expOf(x[i]);
}

}  // namespace velmora::stats
