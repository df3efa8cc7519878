// `velmora analyze` and `velmora import` on inspection data (start,end,count).
// Expected values: Nelson's turbine wheels (Weibull ML scale 71.690, shape
// 1.4854, log-likelihood -309.668), Meeker and Escobar's Example 7.1
// (Exponential ML mean 572.3, se 41.72, 95 % LR [498, 662], log-Wald
// [496, 660]), and R's survreg(Surv(L, R, type = "interval2") ~ 1,
// weights = count) on the tables below (tests/batch/intervals_reference.R).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "batch/batch_run.h"

namespace velmora {
namespace {

using batch_test::runVelmora;

const char* const kTurbine =
    "Start,END,Count\n,6.12,5\n6.12,19.92,16\n19.92,29.64,12\n29.64,35.40,18\n35.40,39.72,18\n"
    "39.72,45.24,2\n45.24,52.32,6\n52.32,63.48,17\n63.48,,73\n";
const char* const kExample71 =
    "start,end,count\n0,100,41\n100,300,44\n300,500,24\n500,700,32\n700,1000,29\n1000,2000,21\n2000,4000,9\n";

// The number after `key` in `text` (the first one).
double numberAfter(const std::string& text, const std::string& key) {
  const size_t at = text.find(key);
  EXPECT_NE(at, std::string::npos) << key << "\n" << text;
  return at == std::string::npos ? NAN : std::strtod(text.c_str() + at + key.size(), nullptr);
}

// The text from `key` on (a JSON key when it is a bare word).
std::string from(const std::string& text, const std::string& key) {
  const bool word = std::all_of(key.begin(), key.end(),
                                [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
  const size_t at = text.find(word ? "\"" + key + "\":" : key);
  EXPECT_NE(at, std::string::npos) << key << "\n" << text;
  return at == std::string::npos ? "" : text.substr(at);
}

TEST(AnalyzeIntervals, TurbineWheelsGiveNelsonsWeibullFit) {
  e2e::Folder folder;
  folder.write("turbine.csv", kTurbine);
  const auto run = runVelmora(folder, "analyze turbine.csv --format=json");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NEAR(numberAfter(run.out, "\"scale\":"), 71.690, 5e-4);
  EXPECT_NEAR(numberAfter(run.out, "\"shape\":"), 1.4854, 5e-5);
  EXPECT_NEAR(numberAfter(run.out, "\"logLikelihood\":"), -309.668, 5e-4);
  for (const char* field : {"\"graph\":null,\"maxllhd\":null,\"percentile\":null",
                            "\"counts\":{\"observed\":167,\"failed\":94,\"suspended\":73}",
                            "\"note\":\"interval data: GRAPH, MAXLLHD and the distribution-free bound need "
                            "exact failure times\",\"error\":null",
                            "\"andersonDarling\":null"})
    EXPECT_NE(run.out.find(field), std::string::npos) << field << "\n" << run.out;
}

TEST(AnalyzeIntervals, Example71ExponentialBounds) {
  e2e::Folder folder;
  folder.write("ex71.csv", kExample71);
  // Weibull with the shape fixed at 1 is the Exponential.
  const auto lr = runVelmora(folder, "analyze ex71.csv --shape=1 --confidence=95 --bounds=lr");
  ASSERT_EQ(lr.exitStatus, 0) << lr.err;
  EXPECT_NEAR(numberAfter(lr.out, "mean = "), 572.3, 0.05);
  EXPECT_NEAR(numberAfter(lr.out, "se "), 41.72, 0.005);
  const std::string lrLine = from(lr.out, "  mean = ");
  EXPECT_NEAR(numberAfter(lrLine, "["), 498, 0.5);
  EXPECT_NEAR(numberAfter(from(lrLine, "["), ", "), 662, 0.5);
  const auto wald = runVelmora(folder, "analyze ex71.csv --shape=1 --confidence=95");
  const std::string waldLine = from(wald.out, "  mean = ");
  EXPECT_NEAR(numberAfter(waldLine, "["), 496, 0.5);
  EXPECT_NEAR(numberAfter(from(waldLine, "["), ", "), 660, 0.5);
}

struct SurvregCase {
  const char* name;
  const char* table;
  const char* dist;
  double mu, sigma, logLikelihood, seMu;
};

// mu, sigma: survreg's intercept and scale (Weibull on ln t, so scale =
// e^mu, shape = 1 / sigma); seMu: the standard error of mu. On the narrow
// intervals survreg's own standard errors lose digits: there seMu is the
// observed information's, by mpmath at 50 digits (its numerical Hessian of
// ln(S(L) - S(R)) at survreg's fit), which survreg meets to 1e-10.
TEST(AnalyzeIntervals, MatchSurvregOnItsOwnTables) {
  const char* const narrow =
      "start,end,count\n31.2,31.20000312,2\n45.8,45.80000458,3\n52.1,52.100005210000006,1\n"
      "60.3,60.30000603,4\n71.9,71.90000719000001,2\n88.4,88.40000884000001,1\n";
  const char* const touching =
      "start,end,count\n100,100,3\n100,200,4\n50,100,2\n100,,5\n0,150,1\n200,300,2\n";
  const SurvregCase cases[] = {
      {"narrow", narrow, "weibull", 4.12137003359, 0.25624508166, -212.019493998, 0.0750992821623},
      {"narrow", narrow, "lognormal", 3.9797389981, 0.295995199315, -212.155088477, 0.0820942975826},
      {"touching", touching, "weibull", 5.07016950031, 0.332376402099, -26.338263359, 0.108124302813},
      {"touching", touching, "normal", 140.817321504, 48.8514066868, -26.5765575074, 14.607550242666},
      {"touching", touching, "lognormal", 4.87973265591, 0.342311374631, -25.1787262145, 0.100644584812},
  };
  for (const SurvregCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.dist);
    e2e::Folder folder;
    folder.write("t.csv", c.table);
    const auto run = runVelmora(folder, std::string("analyze t.csv --format=json --dist=") + c.dist);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string mle = from(run.out, "mle");
    EXPECT_NEAR(numberAfter(mle, "\"logLikelihood\":"), c.logLikelihood, 1e-7);
    const std::string d = c.dist;
    if (d == "weibull") {
      EXPECT_NEAR(std::log(numberAfter(mle, "\"scale\":")), c.mu, 1e-7);
      EXPECT_NEAR(1 / numberAfter(mle, "\"shape\":"), c.sigma, 1e-7);
      // se of ln(scale): the covariance's first entry.
      EXPECT_NEAR(std::sqrt(numberAfter(mle, "\"matrix\":[[")), c.seMu, 1e-8 * c.seMu);
    } else {
      const std::string mu = from(from(mle, "parameters"), d == "normal" ? "xmean" : "lnMean");
      const std::string sigma = from(from(mle, "parameters"), d == "normal" ? "sigx" : "lnSigma");
      EXPECT_NEAR(numberAfter(mu, "\"estimate\":"), c.mu, 1e-6 * std::fabs(c.mu));
      EXPECT_NEAR(numberAfter(sigma, "\"estimate\":"), c.sigma, 1e-6 * c.sigma);
      EXPECT_NEAR(numberAfter(mu, "\"se\":"), c.seMu, 1e-8 * c.seMu);
    }
  }
}

TEST(AnalyzeIntervals, OneFailureAmongAHundredThousandSurvivors) {
  e2e::Folder folder;
  folder.write("one.csv", "start,end,count\n500,500,1\n1000,,100000\n");
  // survreg with the scale fixed at 1: mu = ln(1e8 + 500), se 1, logLik
  // -19.4206857439.
  const auto exponential = runVelmora(folder, "analyze one.csv --shape=1 --format=json");
  ASSERT_EQ(exponential.exitStatus, 0) << exponential.err;
  const std::string mle = from(exponential.out, "mle");
  EXPECT_NEAR(numberAfter(from(mle, "mean"), "\"estimate\":"), 1e8 + 500, 1e-3);
  EXPECT_NEAR(numberAfter(mle, "\"logLikelihood\":"), -19.4206857439, 1e-8);
  // Weibull: survreg runs off to sigma = 0 (a log-likelihood it cannot
  // reach); scipy's Nelder-Mead on the same likelihood: shape 1.4427003,
  // scale 2922296.5, logLik -19.3610243.
  const auto weibull = runVelmora(folder, "analyze one.csv --format=json");
  ASSERT_EQ(weibull.exitStatus, 0) << weibull.err;
  const std::string w = from(weibull.out, "mle");
  EXPECT_NEAR(numberAfter(w, "\"shape\":"), 1.4427003, 1e-5);
  EXPECT_NEAR(numberAfter(w, "\"scale\":") / 2922296.5, 1, 1e-5);
  EXPECT_NEAR(numberAfter(w, "\"logLikelihood\":"), -19.3610243, 1e-6);
}

// Three failures in the thousands and one unit suspended far below them,
// as a list of values and as inspection rows, scaled by k: survreg's
// (dist = "gaussian", from a start near the top) xmean 9386.33333333 k, sigx
// 71.2850303734 k, se(xmean) 41.156431475258 k, logLik -17.0568746577 -
// 3 ln k (tests/batch/intervals_reference.R); the default 75 % two-sided
// Fisher bounds are xmean -+ 1.15034938 se.
TEST(AnalyzeIntervals, AFarSuspensionAtAnyScaleOfTheData) {
  const double z = 1.1503493803760079;  // qnorm(0.875)
  for (double k : {0.01, 1.0, 1e4}) {
    e2e::Folder folder;
    auto scaled = [k](double v) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.10g", v * k);
      return std::string(buffer);
    };
    folder.write("far.DAT",
                 scaled(9466) + "\n" + scaled(9293) + "\n" + scaled(9400) + "\n-" + scaled(3000) + "\n");
    folder.write("far.csv", "start,end,count\n" + scaled(9466) + "," + scaled(9466) + ",1\n" +
                                scaled(9293) + "," + scaled(9293) + ",1\n" + scaled(9400) + "," +
                                scaled(9400) + ",1\n" + scaled(3000) + ",,1\n");
    for (const char* file : {"far.DAT", "far.csv"}) {
      SCOPED_TRACE(std::string(file) + " " + std::to_string(k));
      const auto run = runVelmora(folder, std::string("analyze ") + file + " --dist=normal --format=json");
      // Where the screens' single-precision sums cannot hold the line of
      // three values within 2 % of each other (0.01 and 10^4), the screens
      // stop with their notice (the rows of exact and running units are
      // life data, with the screens too); the exact fit stands at every
      // scale.
      if (k != 1)
        EXPECT_EQ(run.err, "velmora analyze: " + std::string(file) +
                               " (Normal): The failures lie too close together for a straight-line fit.\n");
      else ASSERT_EQ(run.exitStatus, 0) << run.err;
      const std::string mle = from(run.out, "mle");
      EXPECT_NEAR(numberAfter(mle, "\"logLikelihood\":"), -17.0568746577 - 3 * std::log(k), 1e-8);
      const std::string xmean = from(from(mle, "parameters"), "xmean");
      const std::string sigx = from(from(mle, "parameters"), "sigx");
      EXPECT_NEAR(numberAfter(xmean, "\"estimate\":") / k, 9386.33333333, 1e-7);
      EXPECT_NEAR(numberAfter(sigx, "\"estimate\":") / k, 71.2850303734, 1e-7);
      EXPECT_NEAR(numberAfter(xmean, "\"se\":") / k, 41.156431475258, 1e-7);
      EXPECT_NEAR(numberAfter(xmean, "\"lower\":") / k, 9386.33333333 - z * 41.156431475258, 1e-6);
      EXPECT_NEAR(numberAfter(xmean, "\"upper\":") / k, 9386.33333333 + z * 41.156431475258, 1e-6);
    }
  }
}

// 5 units failed by 100, 3 in (100, 200], 900000 still running at 500: an
// interior Weibull top (50-digit arithmetic and scipy,
// tests/batch/intervals_reference.py) with every cumulative hazard tiny.
TEST(AnalyzeIntervals, ATopWhereEveryHazardIsTiny) {
  e2e::Folder folder;
  folder.write("grouped.csv", "start,end,count\n0,100,5\n100,200,3\n500,,900000\n");
  const auto run = runVelmora(folder, "analyze grouped.csv --dist=weibull --format=json");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string mle = from(run.out, "mle");
  EXPECT_NEAR(numberAfter(mle, "\"logLikelihood\":"), -109.25891878102642, 1e-8);
  EXPECT_NEAR(numberAfter(mle, "\"shape\":"), 0.25412472251126615, 1e-8);
  EXPECT_NEAR(std::log(numberAfter(mle, "\"scale\":")), 51.982342377265971, 1e-7);
  EXPECT_NEAR(std::sqrt(numberAfter(mle, "\"matrix\":[[")), 26.494724828220723, 1e-5);
}

TEST(AnalyzeIntervals, AllLeftCensoredHasNoMaximum) {
  e2e::Folder folder;
  folder.write("left.csv", "start,end,count\n,10,3\n0,20,5\n,40,2\n");
  // survreg stops with an error on this table too.
  const auto run = runVelmora(folder, "analyze left.csv");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.out.find(
                " 10  units,  0  exact,  10  left censored,  0  in intervals,  0  still running - Weibull"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("left.csv (Weibull): no exact fit: the likelihood has no maximum"),
            std::string::npos)
      << run.err;
  const auto plots = runVelmora(folder, "analyze left.csv --plots=plots");
  EXPECT_EQ(plots.exitStatus, 1);
  EXPECT_NE(plots.err.find("left.csv (Weibull): no plots: there is no exact fit to draw"),
            std::string::npos)
      << plots.err;
}

TEST(AnalyzeIntervals, AllDistributionsRankedAndBadRowsReported) {
  e2e::Folder folder;
  folder.write("turbine.csv", kTurbine);
  folder.write("bad.csv", "start,end,count\n5,10\n20,10\n");
  const auto run = runVelmora(folder, "analyze turbine.csv bad.csv --dist=all");
  EXPECT_EQ(run.exitStatus, 1);
  // Ranked by AICc; Weibull's log-likelihood is Nelson's, the others survreg's,
  // AIC = 2k - 2 logLik and AICc = AIC + 2k(k + 1) / (167 - k - 1) by hand.
  const size_t weibull =
      run.out.find("  Weibull                 0  2      -309.6684      623.3368      623.4100");
  const size_t lognormal =
      run.out.find("  Lognormal               0  2      -311.9148      627.8296      627.9027");
  const size_t normal =
      run.out.find("  Normal                     2      -314.8957      633.7914      633.8646");
  EXPECT_TRUE(weibull < lognormal && lognormal < normal && normal != std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("(not converged)"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("bad.csv row 3: end \"10\" is before start \"20\""), std::string::npos) << run.err;
}

TEST(AnalyzeIntervals, TheLocationAnswer) {
  e2e::Folder folder;
  folder.write("turbine.csv", kTurbine);
  // A location the intervals allow: every end above it.
  const auto given = runVelmora(folder, "analyze turbine.csv --xo=2 --format=json");
  ASSERT_EQ(given.exitStatus, 0) << given.err;
  EXPECT_NE(given.out.find("\"mle\":{\"xo\":2,"), std::string::npos) << given.out;
  // One above the first inspection leaves those cracks no time to fail in.
  const auto above = runVelmora(folder, "analyze turbine.csv --xo=7");
  EXPECT_EQ(above.exitStatus, 1);
  EXPECT_NE(above.err.find("(Weibull): no exact fit: a failure at or below the location"),
            std::string::npos)
      << above.err;
  const auto search = runVelmora(folder, "analyze turbine.csv --xo=search");
  ASSERT_EQ(search.exitStatus, 0) << search.err;
  EXPECT_NE(
      search.err.find("--xo=search: the location search needs exact failure times; the fit uses xo = 0"),
      std::string::npos)
      << search.err;
}

TEST(AnalyzeIntervals, PlotsTheFitWithTheNonparametricPoints) {
  e2e::Folder folder;
  folder.write("turbine.csv", kTurbine);
  const auto run = runVelmora(folder, "analyze turbine.csv --plots=plots");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  for (const char* name : {"turbine-weibull-probability.png", "turbine-weibull-probability-page.svg",
                           "turbine-weibull-cdf.png", "turbine-weibull-cdf-page.pdf"})
    EXPECT_FALSE(folder.read("plots/" + std::string(name)).empty()) << name;
  const std::string svg = folder.read("plots/turbine-weibull-probability-page.svg");
  EXPECT_NE(svg.find("turbine Weibull probability plot"), std::string::npos);
}

// Inspection data whose estimate has fewer than two steps below F = 1 at
// different times gives the paper's time axis no width: no plots, and the
// reason (once the screen plotter's error 5 at line 5301).
TEST(AnalyzeIntervals, AnEstimateOfOneStepHasNoPlotsAndSaysWhy) {
  e2e::Folder folder;
  folder.write("one.csv", "start,end,count\n0.048352,0.256988,18\n0.256988,,30\n");
  const auto run = runVelmora(folder, "analyze one.csv --plots=plots");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(
      run.err,
      "velmora analyze: one.csv (Weibull): no plots: the nonparametric estimate has one step below F = 1; "
      "the plots need two at different times\n");
}

TEST(ImportIntervals, RefusesAFileOfIntervals) {
  e2e::Folder folder;
  folder.write("turbine.csv", kTurbine);
  const auto run = runVelmora(folder, "import turbine.csv");
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_EQ(
      run.err,
      "velmora import: turbine.csv holds inspection intervals (start,end,count): a .DAT file cannot hold "
      "them; velmora analyze reads the CSV file itself; nothing written\n");
  EXPECT_TRUE(folder.read("TURBINE.DAT").empty());
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The record holds Turnbull's estimate: on the turbine wheels' disjoint
// inspection intervals it is the grouped empirical distribution, F after
// each interval the failures up to it over the 167 units (5, 21, ..., 94),
// with the 73 still running as the last step beyond 63.48.
TEST(AnalyzeIntervals, RecordHoldsTheNonparametricEstimate) {
  e2e::Folder folder;
  folder.write("turbine.csv", kTurbine);
  const auto json = runVelmora(folder, "analyze turbine.csv --format=json");
  ASSERT_EQ(json.exitStatus, 0) << json.err;
  EXPECT_NE(json.out.find("\"nonparametric\":{\"steps\":9,\"converged\":true,\"estimate\":[{\"left\":null,"
                          "\"right\":6.12,\"F\":"),
            std::string::npos)
      << json.out;
  EXPECT_NEAR(numberAfter(json.out, "{\"left\":6.12,\"right\":19.92,\"F\":"), 21.0 / 167, 1e-9);
  EXPECT_NEAR(numberAfter(json.out, "{\"left\":52.32,\"right\":63.48,\"F\":"), 94.0 / 167, 1e-9);
  EXPECT_NE(json.out.find("{\"left\":63.48,\"right\":null,\"F\":1}"), std::string::npos) << json.out;

  // The CSV has the number of steps and the first five.
  const auto csv = runVelmora(folder, "analyze turbine.csv --format=csv");
  ASSERT_EQ(csv.exitStatus, 0) << csv.err;
  const size_t headerEnd = csv.out.find('\n');
  const std::string header = csv.out.substr(0, headerEnd), row = csv.out.substr(headerEnd + 1);
  auto column = [](const std::string& line, size_t index) {
    size_t start = 0;
    for (size_t k = 0; k < index; ++k) start = line.find(',', start) + 1;
    return line.substr(start, line.find_first_of(",\n", start) - start);
  };
  auto indexOf = [&](const std::string& name) {
    const size_t at = ("," + header + ",").find("," + name + ",");
    EXPECT_NE(at, std::string::npos) << name;
    return static_cast<size_t>(std::count(header.begin(), header.begin() + static_cast<long>(at), ','));
  };
  EXPECT_EQ(column(row, indexOf("nonparametric.steps")), "9");
  EXPECT_EQ(column(row, indexOf("nonparametric.estimate.2.left")), "6.12");
  EXPECT_NEAR(std::stod(column(row, indexOf("nonparametric.estimate.5.F"))), 69.0 / 167, 1e-9);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The censoring options on inspection data: units not in the file are
// suspended at the censor value as a row of the file would put them;
// censoring at a value or a percentile is refused (an interval across the
// value cannot say on which side its failure fell); a location below 0 is
// taken as 0 and said, as for exact data.
TEST(AnalyzeIntervals, CensoringOptionsActOrAreRefused) {
  // The fitted parameters with their bounds, up to the covariance.
  auto parameters = [](const std::string& text) {
    const std::string rest = from(text, "parameters");
    return rest.substr(0, rest.find("\"covariance\""));
  };
  e2e::Folder folder;
  folder.write("turbine.csv", kTurbine);
  folder.write("more.csv", std::string(kTurbine) + "70,,50\n");
  const auto extra = runVelmora(folder, "analyze turbine.csv --extra=50 --censor-value=70 --format=json");
  const auto row = runVelmora(folder, "analyze more.csv --format=json");
  ASSERT_EQ(extra.exitStatus, 0) << extra.err;
  EXPECT_NE(extra.out.find("\"counts\":{\"observed\":217,\"failed\":94,\"suspended\":123}"),
            std::string::npos)
      << extra.out;
  EXPECT_EQ(parameters(extra.out), parameters(row.out));

  for (const char* option : {"--right-censor=40", "--right-censor-pct=50"}) {
    const auto run = runVelmora(folder, std::string("analyze turbine.csv ") + option);
    EXPECT_EQ(run.exitStatus, 1) << option;
    EXPECT_EQ(
        run.err,
        "velmora analyze: turbine.csv: --right-censor and --right-censor-pct are for exact failure times; "
        "inspection data states its censoring in its rows\n")
        << option;
  }

  const auto below = runVelmora(folder, "analyze turbine.csv --xo=-5 --format=json");
  const auto zero = runVelmora(folder, "analyze turbine.csv --format=json");
  EXPECT_EQ(below.err, "velmora analyze: turbine.csv (Weibull): --xo=-5 is below 0: the fit uses xo = 0\n");
  EXPECT_EQ(parameters(below.out), parameters(zero.out));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Rows of exact failures and units still running alone are ordinary life
// data: the whole analysis, the same as the value,state,count layout of the
// same units gives (the screens, the exact fit, the plots); with more units
// than a value list holds, the exact fit alone.
TEST(AnalyzeIntervals, ExactAndRunningRowsGetTheWholeAnalysis) {
  e2e::Folder folder;
  folder.write("rows.csv", "start,end,count\n17.88,17.88,1\n28.92,28.92,1\n33.0,,2\n41.52,41.52,1\n");
  folder.write("same.csv", "value,state,count\n17.88,F\n28.92,F\n33.0,S,2\n41.52,F\n");
  for (const char* format : {"text", "json"}) {
    const auto rows = runVelmora(folder, std::string("analyze rows.csv --dist=all --format=") + format);
    const auto same = runVelmora(folder, std::string("analyze same.csv --dist=all --format=") + format);
    ASSERT_EQ(rows.exitStatus, 0) << rows.err;
    std::string expected = same.out;
    for (size_t at = 0; (at = expected.find("same.csv", at)) != std::string::npos;)
      expected.replace(at, 8, "rows.csv");
    EXPECT_EQ(rows.out, expected) << format;
  }
  const auto plots = runVelmora(folder, "analyze rows.csv --plots=out");
  EXPECT_EQ(plots.exitStatus, 0) << plots.err;
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "out/rows-weibull-cdf-page.svg"));

  folder.write("many.csv", "start,end,count\n10,10,5000\n20,,4000\n");
  const auto many = runVelmora(folder, "analyze many.csv --format=json");
  EXPECT_EQ(many.exitStatus, 0) << many.err;
  EXPECT_NE(many.out.find("\"graph\":null,\"maxllhd\":null,\"percentile\":null"), std::string::npos);
  EXPECT_NE(many.out.find("\"counts\":{\"observed\":9000,\"failed\":5000,\"suspended\":4000}"),
            std::string::npos);
}

}  // namespace
}  // namespace velmora
