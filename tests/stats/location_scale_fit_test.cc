// Expected values: R's survival::survreg (coefficients, scale, vcov,
// loglik) on the same samples, printed by tests/stats/bounds_reference.R;
// the published values quoted beside them agree to their digits.
#include "stats/location_scale_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "stats_samples.h"

namespace velmora::stats {
namespace {

struct FitCase {
  std::string name;
  LocationScaleModel model;
  std::vector<Observation> data;
  double mu, seMu, sigma, seS, covMuS, logLikelihood;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class LocationScaleFitTable : public testing::TestWithParam<FitCase> {};

TEST_P(LocationScaleFitTable, MatchesSurvreg) {
  const FitCase& c = GetParam();
  const LocationScaleLikelihood likelihood(c.model, c.data);
  ASSERT_EQ(likelihood.problem(), "");
  const LocationScaleFit fit = fitLocationScale(likelihood);
  ASSERT_EQ(fit.problem, "");
  EXPECT_TRUE(fit.converged);
  EXPECT_NEAR(fit.mu, c.mu, 1e-8 * (1 + std::abs(c.mu)));
  EXPECT_NEAR(fit.sigma, c.sigma, 1e-8 * c.sigma);
  EXPECT_NEAR(fit.logLikelihood, c.logLikelihood, 1e-8 * std::abs(c.logLikelihood));
  EXPECT_NEAR(std::sqrt(fit.covMuMu), c.seMu, 1e-6 * c.seMu);
  EXPECT_NEAR(std::sqrt(fit.covSS), c.seS, 1e-6 * (c.seS + 1e-300));
  EXPECT_NEAR(fit.covMuS, c.covMuS, 1e-6 * std::abs(c.covMuS) + 1e-300);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, LocationScaleFitTable,
    testing::Values(
        // Scale 55.8423, se of the scale 9.0988 (= scale x se of mu).
        FitCase{"TenWeibull", weibullModel(), samples::ten(), 4.022531303, 0.1629378434, 0.4916722848,
                0.2526913001, -0.0123135546, -46.21541045},
        // Scale 51.858, shape 2.80086, log-likelihood -129.063.
        FitCase{"ThirtyWeibull", weibullModel(), samples::thirty(), 3.948509244, 0.06857735914,
                0.3570331999, 0.1478508957, -0.003149480869, -129.0626757},
        FitCase{"ShockAbsorbersWeibull", weibullModel(), samples::shockAbsorbers(), 10.22986321,
                0.109890478, 0.3164086039, 0.231237228, 0.01261167, -123.9953612},
        FitCase{"CensoredLognormal", lognormalModel(), samples::censored(), 4.209322316, 0.2272685841,
                0.708440008, 0.2521833835, 0.0128770682, -42.68430909},
        FitCase{"CensoredNormal", normalModel(), samples::censored(), 76.46517321, 12.73394789, 39.55038232,
                0.2502120932, 0.6966071573, -43.07094063}),
    [](const auto& info) { return info.param.name; });

TEST(LocationScaleFit, IntervalDataOfTheTurbineWheels) {
  // Published: scale 71.690, shape 1.4854, log-likelihood -309.668.
  const LocationScaleLikelihood likelihood(weibullModel(), samples::turbineWheels());
  const LocationScaleFit fit = fitLocationScale(likelihood);
  ASSERT_EQ(fit.problem, "");
  EXPECT_NEAR(std::exp(fit.mu), 71.69040556, 1e-6);
  EXPECT_NEAR(1 / fit.sigma, 1.485367365, 1e-8);
  EXPECT_NEAR(fit.logLikelihood, -309.6684089, 1e-6);
  EXPECT_NEAR(std::sqrt(fit.covMuMu), 0.0743961355, 1e-7);
  EXPECT_NEAR(std::sqrt(fit.covSS), 0.09865640003, 1e-7);
  EXPECT_EQ(likelihood.units(), 167);
}

TEST(LocationScaleFit, ExponentialOfGroupedIntervals) {
  // Meeker and Escobar's Example 7.1: mean 572.3, se 41.72.
  const LocationScaleLikelihood likelihood(exponentialModel(), samples::example71());
  const LocationScaleFit fit = fitLocationScale(likelihood);
  ASSERT_EQ(fit.problem, "");
  EXPECT_EQ(fit.parameters, 1);
  EXPECT_NEAR(std::exp(fit.mu), 572.2741679, 1e-6);
  EXPECT_NEAR(std::exp(fit.mu) * std::sqrt(fit.covMuMu), 41.71953042, 1e-6);
  EXPECT_NEAR(fit.logLikelihood, -379.295204, 1e-6);
  EXPECT_EQ(fit.covSS, 0);
}

TEST(LocationScaleFit, WeightsCountAsRepeatedRows) {
  std::vector<Observation> repeated, weighted;
  for (double t : {12.0, 30.0, 41.0}) {
    for (int k = 0; k < 3; ++k) repeated.push_back(exactFailure(t));
    weighted.push_back(exactFailure(t, 3));
  }
  repeated.push_back(rightCensored(50));
  weighted.push_back(rightCensored(50));
  const LocationScaleFit a = fitLocationScale(LocationScaleLikelihood(weibullModel(), repeated));
  const LocationScaleFit b = fitLocationScale(LocationScaleLikelihood(weibullModel(), weighted));
  EXPECT_NEAR(a.mu, b.mu, 1e-12);
  EXPECT_NEAR(a.sigma, b.sigma, 1e-12);
  EXPECT_NEAR(a.logLikelihood, b.logLikelihood, 1e-10);
  EXPECT_NEAR(a.covMuMu, b.covMuMu, 1e-14);
}

TEST(LocationScaleLikelihood, NarrowIntervalsKeepTheirDigits) {
  // P(t, t + h] = f(t + h/2) h (1 + O(h^2)): with h = 1e-9 t the log of the
  // interval probability equals ln f(t + h/2) + ln h to rounding, for both
  // families, in the middle and far in the upper tail.
  for (const LocationScaleModel& model : {weibullModel(), lognormalModel()}) {
    for (double t : {1.0, 30.0}) {
      // The width as the upper end holds it.
      const double h = (t + 1e-9 * t) - t;
      const LocationScaleLikelihood exact(model, std::vector{exactFailure(t + h / 2)});
      const LocationScaleLikelihood narrow(model, std::vector{intervalCensored(t, t + h)});
      const double mu = std::log(2.0), s = std::log(0.5);
      EXPECT_NEAR(narrow.at(mu, s).value, exact.at(mu, s).value + std::log(h), 1e-12) << t;
    }
  }
}

TEST(LocationScaleLikelihood, FarLowerTailOfTheExtremeValue) {
  // At z = -800 the cumulative hazard e^z underflows, but ln F(z) = z - e^z
  // / 2 + ... is z, and an interval from z - 10 to z holds
  // e^z (1 - e^-10): finite values, and the derivatives of ln F = z
  // (d/dmu = -1/sigma, d/ds = -z, d2/dmu ds = 1/sigma, d2/ds2 = z).
  const double mu = 0, s = std::log(0.01);
  const LocationScaleLikelihood left(weibullModel(), std::vector{leftCensored(std::exp(-8.0))});
  const LikelihoodPoint p = left.at(mu, s);
  EXPECT_NEAR(p.value, -800, 1e-9);
  EXPECT_NEAR(p.gMu, -100, 1e-9);
  EXPECT_NEAR(p.gS, 800, 1e-9);
  EXPECT_NEAR(p.hMuMu, 0, 1e-9);
  EXPECT_NEAR(p.hMuS, 100, 1e-9);
  EXPECT_NEAR(p.hSS, -800, 1e-9);
  const LocationScaleLikelihood interval(weibullModel(),
                                         std::vector{intervalCensored(std::exp(-8.1), std::exp(-8.0))});
  EXPECT_NEAR(interval.at(mu, s).value, -800 + std::log1p(-std::exp(-10.0)), 1e-9);
}

TEST(LocationScaleLikelihood, DerivativesMatchDifferences) {
  // Each kind of term, both families: the analytic gradient and Hessian
  // against central differences of the value and of the gradient.
  const std::vector<Observation> data = {exactFailure(3), rightCensored(5), leftCensored(1.5),
                                         intervalCensored(2, 4, 2), intervalCensored(6, 9)};
  for (const LocationScaleModel& model : {weibullModel(), lognormalModel(), normalModel()}) {
    const LocationScaleLikelihood l(model, data);
    const double mu = 1.2, s = -0.3, h = 1e-5;
    const LikelihoodPoint p = l.at(mu, s);
    const LikelihoodPoint mP = l.at(mu + h, s), mM = l.at(mu - h, s);
    const LikelihoodPoint sP = l.at(mu, s + h), sM = l.at(mu, s - h);
    EXPECT_NEAR(p.gMu, (mP.value - mM.value) / (2 * h), 1e-6);
    EXPECT_NEAR(p.gS, (sP.value - sM.value) / (2 * h), 1e-6);
    EXPECT_NEAR(p.hMuMu, (mP.gMu - mM.gMu) / (2 * h), 1e-5);
    EXPECT_NEAR(p.hMuS, (sP.gMu - sM.gMu) / (2 * h), 1e-5);
    EXPECT_NEAR(p.hSS, (sP.gS - sM.gS) / (2 * h), 1e-5);
  }
}

// Three failures in the thousands and a unit suspended far below them: the
// suspension adds nothing, so the top is the three's mean and root mean
// square deviation (9386.333, 71.2850), with se(mu) = sigma / sqrt 3 and
// se(ln sigma) = 1 / sqrt 6; survreg from a start near the top agrees
// (tests/batch/intervals_reference.R). Scaling the data scales mu and sigma,
// moves the log-likelihood by -3 ln k and leaves the climb as it was.
TEST(LocationScaleFit, TheSameFitAtEveryScaleOfTheData) {
  int passes = 0;
  for (double k : {1e-4, 1e-2, 1.0, 1e4, 1e8}) {
    SCOPED_TRACE(k);
    const LocationScaleLikelihood likelihood(
        normalModel(), samples::signedValues({9466 * k, 9293 * k, 9400 * k, -3000 * k}));
    const LocationScaleFit fit = fitLocationScale(likelihood);
    ASSERT_EQ(fit.problem, "");
    EXPECT_TRUE(fit.converged);
    EXPECT_NEAR(fit.mu / k, 9386.333333333, 1e-8 * 9386.33);
    EXPECT_NEAR(fit.sigma / k, 71.2850303749, 1e-8 * 71.285);
    EXPECT_NEAR(fit.logLikelihood, -17.0568746577 - 3 * std::log(k), 1e-8 * 17);
    EXPECT_NEAR(std::sqrt(fit.covMuMu) / k, 41.156431475258, 1e-6 * 41.16);
    EXPECT_NEAR(std::sqrt(fit.covSS), 0.408248290455, 1e-6);
    EXPECT_NEAR(fit.covMuS / k, 0, 1e-6);
    if (passes == 0) passes = fit.iterations;
    EXPECT_EQ(fit.iterations, passes);
  }
}

// 5 units failed by 100, 3 in (100, 200], 900000 still running at 500: the
// start's spread comes from the suspensions and is far too small, and the
// top lies where every cumulative hazard is tiny. The top and its observed
// information in 50-digit arithmetic (tests/batch/intervals_reference.py);
// scipy's Nelder-Mead reaches the same log-likelihood.
TEST(LocationScaleFit, ATopFarFromTheStart) {
  const LocationScaleLikelihood likelihood(
      weibullModel(),
      std::vector{leftCensored(100, 5), intervalCensored(100, 200, 3), rightCensored(500, 900000)});
  const LocationScaleFit fit = fitLocationScale(likelihood);
  ASSERT_EQ(fit.problem, "");
  EXPECT_TRUE(fit.converged);
  EXPECT_NEAR(fit.mu, 51.982342377265971, 1e-8 * 52);
  EXPECT_NEAR(1 / fit.sigma, 0.25412472251126615, 1e-9);
  EXPECT_NEAR(fit.logLikelihood, -109.25891878102642, 1e-9);
  EXPECT_NEAR(std::sqrt(fit.covMuMu), 26.494724828220723, 1e-6 * 26.5);
  EXPECT_NEAR(std::sqrt(fit.covSS), 0.57809652388910288, 1e-6);
}

TEST(LocationScaleFit, SaysWhyThereIsNoFit) {
  const struct {
    std::vector<Observation> data;
    std::string likelihoodProblem, fitProblem;
  } cases[] = {
      {{rightCensored(5), rightCensored(9)}, "", "no failure to fit"},
      {{exactFailure(5), exactFailure(5)}, "", "the likelihood has no maximum"},
      {{intervalCensored(9, 5)}, "an observation whose upper end lies below its lower end", ""},
      {{exactFailure(5, 0)}, "a weight that is not a positive number", ""},
      // Every unit in one interval: sigma can shrink until each is certain.
      {{intervalCensored(0.0001, 10, 5)}, "", "the likelihood has no maximum"},
      // Every unit inspected at 5: only F(5) = 0.4 is told, a ridge of
      // (mu, sigma) whose standard errors came out near 1e9.
      {{leftCensored(5, 2), rightCensored(5, 3)}, "", kTooFewInspectionTimes},
  };
  for (const auto& c : cases) {
    const LocationScaleLikelihood l(weibullModel(), c.data);
    EXPECT_EQ(l.problem(), c.likelihoodProblem);
    if (!l.problem().empty()) continue;
    EXPECT_EQ(fitLocationScale(l).problem, c.fitProblem);
  }
  const LocationScaleLikelihood below(weibullModel(10), std::vector{exactFailure(5), exactFailure(20)});
  EXPECT_EQ(below.problem(), "a failure at or below the location");
}

// Thousands of units suspended some 3.5 sigma below the mean, each term ln S
// within 1e-4 of 0 and carrying its own rounding, and one failure: the
// log-likelihood's noise (some 1e-12) exceeds the gains of the last Newton
// steps, which must be taken without a line search comparing noise (it
// once took 98 passes of halvings, against 32 for one unit more or less).
// The failure is 0.16 as a data file reads it, in single precision.
// Expected: survreg(Surv(c(rep(40, 4210), 0.1599999964237213),
// c(rep(0, 4210), 1)) ~ 1,
// dist = "gaussian", control = survreg.control(rel.tolerance = 1e-13)).
TEST(LocationScaleFit, ManyUnitsSuspendedFarInTheLowerTail) {
  for (const int suspended : {4209, 4210, 4211}) {
    // In the order of the ranked sample, the failure first.
    std::vector<Observation> rows{exactFailure(static_cast<double>(0.16f))};
    rows.insert(rows.end(), static_cast<size_t>(suspended), rightCensored(40));
    const LocationScaleFit fit = fitLocationScale(LocationScaleLikelihood(normalModel(), rows));
    ASSERT_EQ(fit.problem, "") << suspended;
    EXPECT_TRUE(fit.converged) << suspended;
    EXPECT_LE(fit.iterations, 40) << suspended;
    if (suspended != 4210) continue;
    EXPECT_NEAR(fit.mu, 563.247381733153, 1e-9 * 563.247381733153);
    EXPECT_NEAR(fit.sigma, 149.777839784191, 1e-9 * 149.777839784191);
    EXPECT_NEAR(fit.logLikelihood, -13.9986316136207, 1e-10);
    EXPECT_NEAR(fit.covMuMu, 261258.843781491, 1e-7 * 261258.843781491);
    EXPECT_NEAR(fit.covMuS, 493.611524594649, 1e-7 * 493.611524594649);
    EXPECT_NEAR(fit.covSS, 0.938308103321823, 1e-7 * 0.938308103321823);
  }
}

TEST(LocationScaleFit, NarrowIntervalsKeepTheDigitsOfTheirInformation) {
  // Intervals 1e-7 of their start wide, where the ratios f / (S(L) - S(R))
  // reach 1e7 and their differences would cancel. Expected: the observed
  // information in 50-digit arithmetic at survreg's fit
  // (tests/batch/intervals_reference.py).
  const double starts[] = {31.2, 45.8, 52.1, 60.3, 71.9, 88.4};
  const double counts[] = {2, 3, 1, 4, 2, 1};
  std::vector<Observation> rows;
  for (int i = 0; i < 6; ++i)
    rows.push_back(intervalCensored(starts[i], starts[i] * (1 + 1e-7), counts[i]));
  struct Expected {
    LocationScaleModel model;
    double mu, sigma, seMu, logLikelihood;
  };
  for (const Expected& e :
       {Expected{weibullModel(), 4.1213700333879, 0.25624508180041, 0.075099282162307, -212.01949399840},
        Expected{lognormalModel(), 3.9797389981370, 0.29599519935710, 0.082094297582556,
                 -212.15508847563}}) {
    const LocationScaleFit fit = fitLocationScale(LocationScaleLikelihood(e.model, rows));
    ASSERT_EQ(fit.problem, "");
    EXPECT_NEAR(fit.mu, e.mu, 1e-9);
    EXPECT_NEAR(fit.sigma, e.sigma, 1e-9);
    EXPECT_NEAR(fit.logLikelihood, e.logLikelihood, 1e-8);
    EXPECT_NEAR(std::sqrt(fit.covMuMu), e.seMu, 1e-10);
  }
}

}  // namespace
}  // namespace velmora::stats
