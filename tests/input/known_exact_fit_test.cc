// A value in memory read as a data file's item of its shortest digits, a
// value list in memory ranked as a data file's, and the whole analysis of
// a sample whose exact fit was made first: the known fit stands for the
// fit at location 0 of its distribution (the record bit for bit the one
// without it), and is left alone at another location, under another
// distribution or with a fixed shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/exact_fit_report.h"
#include "analysis/sample_record.h"
#include "input/sample_reader.h"
#include "platform/number_format.h"
#include "report/json_record.h"

namespace velmora {
namespace {

// Seven failures and three suspended units, in file order.
const std::vector<double> kValues = {31.5, 12.25, -50.0, 77.0, 45.5, -90.5, 60.125, 18.75, -40.0, 66.0};

Sample rankedSample(const AnalysisRequest& request) {
  std::vector<float> singles;
  for (const double v : kValues) singles.push_back(static_cast<float>(v));
  return rankedValueSample(singles, kValues, "UNITS.DAT", readingOptions(request));
}

// The fit alone, or with the observations and likelihood it was made of.
KnownExactFit knownFit(FittedDistribution d, bool withInputs = false) {
  std::vector<double> failures, suspensions;
  for (const double v : kValues) (v < 0 ? suspensions : failures).push_back(std::fabs(v));
  std::sort(failures.begin(), failures.end());
  if (withInputs) return knownExactFit(failures, suspensions, d);
  return {d, exactFitAlone(failures, suspensions, d, 0), nullptr};
}

std::vector<std::string> recordTexts(const AnalysisRequest& request, const KnownExactFit* known) {
  const SampleRecord file = analyzeSample("UNITS.DAT", rankedSample(request), Status(), request, known);
  std::vector<std::string> out;
  for (const DistributionRecord& a : file.analyses) out.push_back(jsonRecordText(file, a));
  return out;
}

// What the reader makes of the value's shortest digits, as a data file
// holds them.
std::optional<float> readerSingle(double v) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  std::replace(buffer, end, 'e', 'E');
  const ItemNumber number = readItemNumber(std::string_view(buffer, static_cast<size_t>(end - buffer)));
  if (ec != std::errc() || number.kind != ItemNumberKind::Number) return std::nullopt;
  return number.value;
}

TEST(ShortestItemSingle, IsWhatTheReaderMakesOfTheShortestDigits) {
  std::vector<double> values = {17.88,
                                0.1,
                                1e-30,
                                3.0e38,
                                100000.0,
                                1234.5678,
                                2.5e-7,
                                std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::min(),
                                std::numeric_limits<double>::max(),
                                5e-324,
                                1e-45,
                                INFINITY,
                                NAN,
                                0.0};
  std::mt19937_64 random(2027);
  std::uniform_real_distribution<double> exponent(-40, 40), mantissa(1, 10);
  for (int k = 0; k < 20000; ++k) {  // values of two decimals, any doubles, and singles' midpoints
    values.push_back(std::round(mantissa(random) * 1000) / 100);
    values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    const float f = static_cast<float>(values.back());
    const double midpoint = (static_cast<double>(f) + std::nextafter(f, INFINITY)) / 2;
    values.insert(values.end(),
                  {midpoint, std::nextafter(midpoint, 0.0), std::nextafter(midpoint, INFINITY)});
  }
  for (const double v : values) {
    for (const double signed_ : {v, -v}) {
      const std::optional<float> expected = readerSingle(signed_), got = shortestItemSingle(signed_);
      ASSERT_EQ(got.has_value(), expected.has_value()) << signed_;
      if (got) {
        ASSERT_EQ(std::bit_cast<uint32_t>(*got), std::bit_cast<uint32_t>(*expected)) << signed_;
      }
    }
  }
}

TEST(RankedValueSample, HoldsTheValuesAsWrittenAndRefusesNone) {
  AnalysisRequest request;
  const Sample sample = rankedSample(request);
  EXPECT_EQ(sample.writtenValues, kValues);
  EXPECT_EQ(sample.sampleSize, 10);
  EXPECT_EQ(sample.pointCount, 7);
  try {
    rankedValueSample({}, {}, "EMPTY.DAT", readingOptions(request));
    FAIL() << "an empty list was taken";
  } catch (const BadData& bad) {
    EXPECT_EQ(bad.message(), "EMPTY.DAT holds no value");
  }
}

TEST(KnownExactFit, TheKnownFitIsTheFitItStandsFor) {
  using enum FittedDistribution;
  struct Case {
    const char* name;
    std::vector<FittedDistribution> distributions;
    FittedDistribution known;
    MleQuestions questions;
  };
  MleQuestions asked;
  asked.boundsAsked = true;
  asked.method = stats::BoundMethod::LikelihoodRatio;
  asked.lives = {10, 50};
  asked.times = {40};
  const Case cases[] = {
      {"weibull", {Weibull}, Weibull, {}},
      {"lognormal with questions", {Lognormal}, Lognormal, asked},
      {"normal", {Normal}, Normal, {}},
      {"all, weibull known", {Weibull, Normal, Lognormal, Exponential}, Weibull, {}},
  };
  for (const Case& c : cases) {
    AnalysisRequest request;
    request.distributions = c.distributions;
    request.questions = c.questions;
    ASSERT_EQ(requestProblem(request), "") << c.name;
    for (const bool withInputs : {false, true}) {
      const KnownExactFit known = knownFit(c.known, withInputs);
      EXPECT_EQ(known.inputs != nullptr, withInputs);
      EXPECT_EQ(recordTexts(request, &known), recordTexts(request, nullptr)) << c.name << withInputs;
    }
  }
}

TEST(KnownExactFit, TakenAtLocationZeroOfItsDistributionOnly) {
  using enum FittedDistribution;
  // A known fit moved off the maximum shows where it is taken: the record's
  // exact fit follows it there, and nowhere else.
  KnownExactFit moved = knownFit(Weibull, true);
  moved.fit.mu += 0.25;
  struct Case {
    const char* name;
    FittedDistribution distribution;
    LocationChoice location;
    const char* answer;
    std::optional<double> shape;
    bool taken;
  };
  const Case cases[] = {
      {"weibull at 0", Weibull, LocationChoice::Empty, "", std::nullopt, true},
      {"weibull at a typed 5", Weibull, LocationChoice::Value, "5", std::nullopt, false},
      {"weibayes", Weibull, LocationChoice::Empty, "", 2.0, false},
      {"another distribution", Lognormal, LocationChoice::Empty, "", std::nullopt, false},
  };
  for (const Case& c : cases) {
    AnalysisRequest request;
    request.distributions = {c.distribution};
    request.location = c.location;
    request.locationAnswer = c.answer;
    request.questions.fixedShape = c.shape;
    ASSERT_EQ(requestProblem(request), "") << c.name;
    const SampleRecord file = analyzeSample("UNITS.DAT", rankedSample(request), Status(), request, &moved);
    ASSERT_TRUE(file.analyses.front().mleReport) << c.name;
    const double mu = file.analyses.front().mleReport->mu;
    if (c.taken) EXPECT_EQ(mu, moved.fit.mu) << c.name;
    else EXPECT_EQ(recordTexts(request, &moved), recordTexts(request, nullptr)) << c.name;
  }
}

}  // namespace
}  // namespace velmora
