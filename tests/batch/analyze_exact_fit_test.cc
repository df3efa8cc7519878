// `velmora analyze` with the exact fit in every record: the text block after
// the result screen, the JSON fields under mle, the CSV columns, the table by
// AICc with searched locations as rows of their own, and Exponential.
// Expected values: R's survreg (tests/batch/analyze_exact_fit_reference.R).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_run.h"

namespace velmora {
namespace {

using batch_test::runVelmora;

// The fields of a CSV line, quotes taken off.
std::vector<std::string> csvLine(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') fields.back() += line[++i];
    else if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) fields.emplace_back();
    else fields.back() += c;
  }
  return fields;
}

// What each command prints: every expected piece, in order.
TEST(AnalyzeExactFit, RecordsHoldTheFitWithItsBounds) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  folder.copySample("MIXED.DAT");
  const struct {
    const char* args;
    std::vector<std::string> pieces;
  } cases[] = {
      // R: shape 2.102058875 se 0.328687013 [1.756009103, 2.516303308],
      // scale 81.87833405 se 8.60044573 [72.55917827, 92.39439789] at 75 %;
      // logLik -113.6912909, AICc 231.9825819, BIC 233.6535703.
      {"BEARINGS.DAT",
       {" 23  observed data,  23  failed data,  0  suspended data - Weibull\n",
        " x.05[75% CR] =  13.98379    x.05[50% CR] =  20.08333\n"
        "\n"
        "Exact maximum-likelihood fit (75 % two-sided, Fisher matrix)\n"
        "  shape = 2.10206  se 0.328687  [1.75601, 2.5163]\n"
        "  scale = 81.8783  se 8.60045  [72.5592, 92.3944]\n"
        "  logLik -113.691  AICc 231.983  BIC 233.654  AD* "}},
      // Exponential, 90 %: mean 72.22434779 se 15.05981756 [51.25440297,
      // 101.7738206], B10 7.609594526 [5.400190326, 10.72294222], R(50)
      // 0.5004301163 [0.3769940225, 0.611839383]; logLik -121.4348760,
      // AICc 245.0602282, BIC 246.0052462.
      {"BEARINGS.DAT --dist=exponential --confidence=90 --life=10 --at=50",
       {"Exponential has the exact fit only: the screens' GRAPH, MAXLLHD and percentile bound are for "
        "Normal, Lognormal and Weibull.\n"
        "Exponential, xo = 0\n"
        "Exact maximum-likelihood fit (90 % two-sided, Fisher matrix)\n"
        "  mean = 72.2243  se 15.0598  [51.2544, 101.774]\n"
        "  B10 life = 7.60959  [5.40019, 10.7229]\n"
        "  R(50) = 0.50043  [0.376994, 0.611839]  F = 0.49957\n"
        "  logLik -121.435  AICc 245.06  BIC 246.005  AD* "}},
      // Censored, at a given location: mean 10.75 se 4.375 [6.922807561,
      // 17.55260876], logLik -12.67621480.
      {"MIXED.DAT --dist=E --xo=2 --format=json",
       {"\"distribution\":\"Exponential\"", "\"counts\":{\"observed\":7,\"failed\":4,\"suspended\":3}",
        "\"xo\":2,\"graph\":null,\"maxllhd\":null,\"percentile\":null",
        "\"mle\":{\"xo\":2,\"xmean\":10.7500000000000", "\"sigx\":8.7500000000000",
        "\"logLikelihood\":-12.67621480", "\"parameters\":{\"mean\":{\"estimate\":10.7500000000000",
        "\"se\":4.37500000000000", "\"lower\":6.9228075", "\"covariance\":{\"names\":[\"ln(mean)\"]",
        "\"fit\":{\"aicc\":28.1524296",
        "\"note\":\"Exponential has the exact fit only: the screens' GRAPH, MAXLLHD and percentile bound "
        "are for Normal, Lognormal and Weibull\",\"error\":null}"}},
      // A location at or above the first failure (4) is taken as 0, and said.
      {"MIXED.DAT --dist=E --xo=5 --format=json",
       {"\"xo\":0,\"graph\":null",
        "\"note\":\"Exponential has the exact fit only: the screens' GRAPH, MAXLLHD and percentile bound "
        "are for Normal, Lognormal and Weibull; --xo=5 is not below the first failure, 4: the fit uses xo = "
        "0\""}},
      // Lognormal at 95 % one-sided by the likelihood ratio, the names of its
      // parameters and their fields.
      {"BEARINGS.DAT --dist=lognormal --format=json --bounds=lr --sides=upper --confidence=95 --life=10,50",
       {"\"parameters\":{\"lnMean\":{\"estimate\":4.15045", "\"lnSigma\":{\"estimate\":0.52164",
        "\"bounds\":{\"method\":\"lr\",\"confidence\":0.95,\"sides\":\"upper\"}", "\"life\":[{\"p\":10,",
        "{\"p\":50,\"estimate\":63.4", "\"reliability\":[]", "\"fit\":{\"aicc\":230.857133"}},
  };
  for (const auto& c : cases) {
    const auto run = runVelmora(folder, std::string("analyze ") + c.args);
    ASSERT_EQ(run.exitStatus, 0) << c.args << "\n" << run.err;
    size_t at = 0;
    for (const std::string& piece : c.pieces) {
      const size_t found = run.out.find(piece, at);
      ASSERT_NE(found, std::string::npos) << c.args << ": " << piece << "\n" << run.out;
      at = found + piece.size();
    }
  }
}

// The table ranks by AICc; with --xo=search a searched location is a row
// of its own with one parameter more, beside the fit at 0. R (n = 23):
// Lognormal 0 -113.1285667 AICc 230.8571335; Weibull 0 -113.6912909
// 231.9825819; Weibull at 8.107205 -113.1760882 233.6153342 (k = 3);
// Normal -115.4772992 235.5545983; Exponential at 15.40980237 (the first
// failure less theta / n) -115.9152246 236.4304492 (k = 2); Exponential 0
// -121.4348760 245.0602282; survreg's loglogistic -113.3722588, logistic
// -115.3566217 and extreme -120.0381769, fitdistrplus's gamma -113.0292818
// (each k = 2, AICc = -2 l + 4.6).
TEST(AnalyzeExactFit, TableByAiccWithSearchedLocations) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  const auto run = runVelmora(folder, "analyze BEARINGS.DAT --dist=all --xo=search");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const size_t table = run.out.find("Exact maximum-likelihood fits by AICc:\n");
  ASSERT_NE(table, std::string::npos) << run.out;
  std::istringstream in(run.out.substr(table));
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  const std::vector<std::string> expected = {
      "Exact maximum-likelihood fits by AICc:",
      "  Distribution           xo  k  logLikelihood           AIC          AICc           BIC      AD*",
      "  Gamma                   0  2      -113.0293      230.0586      230.6586      232.3296",
      "  Lognormal               0  2      -113.1286      230.2571      230.8571      232.5281",
      "  Loglogistic             0  2      -113.3723      230.7445      231.3445      233.0155",
      "  Weibull                 0  2      -113.6913      231.3826      231.9826      233.6536",
      "  Lognormal               0  3      -113.1286      232.2571      233.5203      235.6636",
      "  Weibull          8.107205  3      -113.1761      232.3522      233.6153      235.7587",
      "  Logistic                   2      -115.3566      234.7132      235.3132      236.9842",
      "  Normal                     2      -115.4773      234.9546      235.5546      237.2256",
      "  Exponential       15.4098  2      -115.9152      235.8304      236.4304      238.1014",
      "  Gumbel                     2      -120.0382      244.0764      244.6764      246.3473",
      "  Exponential             0  1      -121.4349      244.8698      245.0602      246.0052"};
  ASSERT_EQ(rows.size(), expected.size()) << run.out.substr(table);
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i].substr(0, expected[i].size()), expected[i]) << rows[i];
}

// The CSV header names the exact fit's columns; a row puts each value under
// its name (R at 75 %: shape 2.102058875 [1.756009103, 2.516303308]).
TEST(AnalyzeExactFit, CsvColumns) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  const auto run = runVelmora(folder, "analyze BEARINGS.DAT --dist=all --format=csv --life=10,50 --at=50");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  std::istringstream in(run.out);
  std::string headerLine, weibullLine;
  std::getline(in, headerLine);
  std::getline(in, weibullLine);
  const std::vector<std::string> header = csvLine(headerLine), row = csvLine(weibullLine);
  ASSERT_EQ(header.size(), row.size());
  auto value = [&](const std::string& column) {
    for (size_t i = 0; i < header.size(); ++i)
      if (header[i] == column) return row[i];
    ADD_FAILURE() << "no column " << column;
    return std::string();
  };
  for (const char* column : {"mle.parameters.xmean.estimate", "mle.parameters.sigx.upper",
                             "mle.parameters.lnMean.se", "mle.parameters.lnSigma.lower",
                             "mle.parameters.mean.estimate", "mle.life.5.upper", "mle.reliability.5.F"})
    EXPECT_EQ(value(column), "") << column;
  EXPECT_EQ(value("mle.parameters.shape.estimate").substr(0, 8), "2.102058");
  EXPECT_EQ(value("mle.parameters.shape.lower").substr(0, 7), "1.75600");
  EXPECT_EQ(value("mle.parameters.shape.upper").substr(0, 7), "2.51630");
  EXPECT_EQ(value("mle.bounds.method"), "fisher");
  EXPECT_EQ(value("mle.bounds.confidence"), "0.75");
  EXPECT_EQ(value("mle.bounds.sides"), "two");
  EXPECT_EQ(value("mle.life.1.p"), "10");
  EXPECT_EQ(value("mle.life.2.p"), "50");
  EXPECT_EQ(value("mle.life.3.p"), "");
  EXPECT_EQ(value("mle.reliability.1.t"), "50");
  EXPECT_EQ(value("mle.fit.aicc").substr(0, 8), "231.9825");
  EXPECT_EQ(value("mle.fit.bic").substr(0, 8), "233.6535");
  // A row for each of the other families of the table, in its order, Gamma
  // last.
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_NE(rows[2].find(",Exponential,"), std::string::npos) << rows[2];
  EXPECT_NE(rows.back().find(",Gamma,"), std::string::npos) << rows.back();
}

// Pre-ranked points have no exact fit, so --dist=all leaves Exponential out.
TEST(AnalyzeExactFit, PreRankedAllHasTheScreensThreeOnly) {
  e2e::Folder folder;
  folder.copySample("PRERANK.DAT");
  const auto run = runVelmora(folder, "analyze PRERANK.DAT --pre-ranked --dist=all --format=json");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3) << run.out;
  EXPECT_EQ(run.out.find("Exponential"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace velmora
