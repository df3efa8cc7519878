// `velmora analyze --shape=B`: the Weibayes record. Expected values: the
// closed forms eta = (sum t^B / r)^(1/B) (r = 1 with no failure), the lower
// bound (2 sum t^B / chi2(C'; 2r + 2))^(1/B), the Fisher upper bound
// exp(mu + z / (B sqrt r)) and the likelihood-ratio one by uniroot on the
// Weibull log-likelihood, in R (tests/batch/weibayes_reference.R, which
// also checks mu, its se and the log-likelihood against survreg with the
// scale fixed at 1 / B); lives and R(t) from the scale's bounds by hand:
// B_p = eta (-ln(1 - p))^(1/B), R(t) = exp(-(t / eta)^B).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch/batch_run.h"

namespace velmora {
namespace {

using batch_test::runVelmora;

// The number after the anchors, each found after the one before; NaN where
// one is missing or the value is null.
double valueAt(const std::string& text, const std::vector<std::string>& anchors) {
  size_t at = 0;
  for (const std::string& a : anchors) {
    at = text.find(a, at);
    if (at == std::string::npos) return NAN;
    at += a.size();
  }
  if (text.compare(at, 4, "null") == 0) return INFINITY;
  return std::strtod(text.c_str() + at, nullptr);
}

struct Expected {
  const char* field;  // anchors below "mle"
  const char* key;
  double value;
};

TEST(AnalyzeWeibayes, RecordHoldsTheClosedFormsAndBoundsEverythingThroughTheScale) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  folder.copySample("CENSORED.DAT");
  folder.write("NONE.DAT", "-1000\n-1000\n-1000\n-1000\n-1000\n");
  const struct {
    const char* args;
    std::vector<Expected> fields;
  } cases[] = {
      // No failure, 90 % lower: r = 1; B10 = eta sqrt(-ln 0.9); R(500).
      {"NONE.DAT --shape=2 --sides=lower --confidence=90 --life=10 --at=500",
       {{"\"scale\":{", "\"estimate\":", 2236.0679774998},
        {"\"scale\":{", "\"lower\":", 1473.5916698720},
        {"\"scale\":{", "\"upper\":", INFINITY},
        {"\"life\":[", "\"estimate\":", 725.811668609},
        {"\"life\":[", "\"lower\":", 478.317313928},
        {"\"life\":[", "\"upper\":", INFINITY},
        {"\"reliability\":[", "\"R\":", 0.951229424501},
        {"\"reliability\":[", "\"lower\":", 0.891250938134},
        {"\"reliability\":[", "\"upper\":", 1}}},
      // 23 failures, 95 % two-sided: chi-square lower, Fisher upper.
      {"BEARINGS.DAT --shape=2 --confidence=95 --life=10 --at=50",
       {{"\"shape\":", "\"logLikelihood\":", -113.740611047952},
        {"\"scale\":{", "\"estimate\":", 80.99786663857},
        {"\"scale\":{", "\"se\":", 80.99786663857 * 0.104257207024},
        {"\"scale\":{", "\"lower\":", 66.12365992007},
        {"\"scale\":{", "\"upper\":", 99.36134824980},
        {"\"life\":[", "\"lower\":", 21.4632669597},
        {"\"life\":[", "\"upper\":", 32.2519828083},
        {"\"reliability\":[", "\"R\":", 0.683137208980},
        {"\"reliability\":[", "\"lower\":", 0.564521719529},
        {"\"reliability\":[", "\"upper\":", 0.776293885519}}},
      // A suspension, 90 % upper by the likelihood ratio; B50 and R(12).
      {"CENSORED.DAT --shape=3 --confidence=90 --sides=upper --bounds=lr --life=50 --at=12",
       {{"\"shape\":", "\"logLikelihood\":", -10.7519559000},
        {"\"scale\":{", "\"estimate\":", 23.58846990158},
        {"\"scale\":{", "\"lower\":", 0},
        {"\"scale\":{", "\"upper\":", 31.24753293899},
        {"\"life\":[", "\"estimate\":", 20.8757261472},
        {"\"life\":[", "\"lower\":", 0},
        {"\"life\":[", "\"upper\":", 27.6539742989},
        {"\"reliability\":[", "\"R\":", 0.876641506362},
        {"\"reliability\":[", "\"lower\":", 0},
        {"\"reliability\":[", "\"upper\":", 0.944937476026}}},
      // Shapes whose t^B overflows a double: the sums in logs.
      {"BEARINGS.DAT --shape=200",
       {{"\"scale\":{", "\"estimate\":", 170.70272498546},
        {"\"scale\":{", "\"lower\":", 170.48447938124},
        {"\"scale\":{", "\"upper\":", 170.90757535829}}},
      {"BEARINGS.DAT --shape=1e5",
       {{"\"scale\":{", "\"estimate\":", 173.3945631383},
        {"\"scale\":{", "\"lower\":", 173.3941194809},
        {"\"scale\":{", "\"upper\":", 173.3949790506}}},
      // A shape near 0 without suspensions tends to the geometric mean.
      {"BEARINGS.DAT --shape=1e-300", {{"\"scale\":{", "\"estimate\":", 63.4628372165}}},
  };
  for (const auto& c : cases) {
    const auto run = runVelmora(folder, std::string("analyze ") + c.args + " --format=json");
    EXPECT_EQ(run.exitStatus, 0) << c.args << "\n" << run.err;
    EXPECT_NE(run.out.find("\"error\":null"), std::string::npos) << c.args << "\n" << run.out;
    for (const Expected& e : c.fields) {
      const double got = valueAt(run.out, {"\"mle\":{", e.field, e.key});
      if (std::isinf(e.value)) {
        EXPECT_EQ(got, e.value) << c.args << " " << e.field << e.key;
      } else {
        EXPECT_NEAR(got, e.value, 1e-9 * std::max(1.0, std::abs(e.value)))
            << c.args << " " << e.field << e.key;
      }
    }
    // The statistic of fit is never negative, however far the fixed shape
    // lies from the data's.
    EXPECT_FALSE(valueAt(run.out, {"\"andersonDarling\":"}) < 0) << c.args;
  }
}

TEST(AnalyzeWeibayes, NoFailureIsAnAnswerInTextWithTheScreensNotice) {
  e2e::Folder folder;
  folder.write("NONE.DAT", "-1000\n-1000\n-1000\n-1000\n-1000\n");
  const auto run =
      runVelmora(folder, "analyze NONE.DAT --shape=2 --sides=lower --confidence=90 --life=10 --at=500");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string block =
      "Every unit is suspended: there is no failure to fit.\n"
      "\n"
      "Exact maximum-likelihood fit (90 % lower bound, Fisher matrix)\n"
      "  scale = 2236.07  se -  [1473.59, inf]\n"
      "  B10 life = 725.812  [478.317, inf]\n"
      "  R(500) = 0.951229  [0.891251, 1]  F = 0.0487706\n"
      "  no failure: the scale takes r = 1, its lower bound chi-square with 2 degrees of freedom\n"
      "  logLik -  AICc -  BIC -  AD* -\n";
  EXPECT_NE(run.out.find(block), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("the record holds the Weibayes fit alone"), std::string::npos) << run.err;
}

TEST(AnalyzeWeibayes, RefusesWhatCannotBeComputedAndSaysWhy) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  folder.copySample("CENSORED.DAT");
  // Known at the command line: sigma = 1 / shape out of a double's range.
  for (const char* shape : {"1e-320", "1e308"}) {
    const auto run = runVelmora(folder, std::string("analyze BEARINGS.DAT --shape=") + shape);
    EXPECT_EQ(run.exitStatus, 2) << shape;
    EXPECT_EQ(run.err.rfind("velmora analyze: --shape: a fixed shape must lie between 1e-307 and 1e307", 0),
              0u)
        << shape << ": " << run.err;
  }
  // Known from the data: with a suspension a shape near 0 sends the scale
  // (sum t^B / r)^(1/B) beyond any double; the record says so.
  const auto run = runVelmora(folder, "analyze CENSORED.DAT --shape=1e-20 --format=json");
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_NE(run.out.find("\"error\":\"no Weibayes fit: the scale at this shape lies beyond the range of a "
                         "double\""),
            std::string::npos)
      << run.out;
  // A life beyond a double's range is left out with its reason, not 0.
  const auto life = runVelmora(folder, "analyze BEARINGS.DAT --shape=1e-3 --life=10,50");
  EXPECT_EQ(life.exitStatus, 0) << life.err;
  EXPECT_NE(life.out.find("  --life=10: the life at this shape lies beyond the range of a double\n"),
            std::string::npos)
      << life.out;
  EXPECT_EQ(life.out.find("B10 life"), std::string::npos) << life.out;
}

}  // namespace
}  // namespace velmora
