// The tables of a record's JSON form: every number in a cell naming its
// path (arrays from 0, as the JSON is indexed) and its JSON digits, values
// with bounds a row each, arrays of objects a row per element, the keys
// left out absent, and each row naming its record.
#include "report/record_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

JsonValue record() {
  JsonValue bounded = JsonValue::object();
  bounded.set("estimate", JsonValue::number(0.5))
      .set("se", JsonValue::number(0.1))
      .set("lower", JsonValue::number(0.3))
      .set("upper", JsonValue::number(0.8));
  JsonValue parameters = JsonValue::object();
  parameters.set("beta", bounded);
  JsonValue mle = JsonValue::object();
  mle.set("parameters", parameters).set("logLikelihood", JsonValue::number(-12.25));
  JsonValue first = JsonValue::object(), second = JsonValue::object();
  first.set("t", 1).set("R", JsonValue::number(0.9));
  second.set("t", 2).set("R", JsonValue());
  JsonValue rows = JsonValue::array();
  rows.push(first).push(second);
  JsonValue observed = JsonValue::array();
  observed.push(30).push(10);
  JsonValue r = JsonValue::object();
  r.set("file", "a<b.csv").set("units", 3).set("mle", mle).set("rows", rows).set("observed", observed);
  r.set("covariance", JsonValue::number(7));
  return r;
}

TEST(RecordTables, EveryNumberNamesItsPathAndDigits) {
  const std::string html = recordTables(record(), {4, {"file", "covariance"}});
  for (const char* cell : {
           "data-field=\"units\" data-value=\"3\">3<",
           "data-field=\"mle.parameters.beta.upper\" data-value=\"0.8\">0.8<",
           "data-field=\"mle.logLikelihood\" data-value=\"-12.25\">-12.25<",
           "data-field=\"rows.1.t\" data-value=\"2\">2<",
           "data-field=\"rows.0.R\" data-value=\"0.9\">0.9<",
           "data-field=\"observed.1\" data-value=\"10\">10<",
       })
    EXPECT_NE(html.find(cell), std::string::npos) << cell;
  // A null is a dash; the keys left out are nowhere.
  EXPECT_EQ(html.find("rows.1.R"), std::string::npos);
  EXPECT_EQ(html.find("a&lt;b"), std::string::npos);
  EXPECT_EQ(html.find("covariance"), std::string::npos);
  // The bounded value is one row under its parts' columns; the rows' table
  // has a row per element.
  EXPECT_NE(html.find("<th scope=\"row\">beta</th>"), std::string::npos);
  EXPECT_NE(html.find("<caption>ML fit: parameters</caption>"), std::string::npos);
  EXPECT_NE(html.find("<caption>Rows</caption>"), std::string::npos);
  size_t rowsOfRecord = 0;
  for (size_t at = html.find("<tr data-record=\"4\">"); at != std::string::npos;
       at = html.find("<tr data-record=\"4\">", at + 1))
    ++rowsOfRecord;
  // units, logLikelihood, observed.0 and .1; beta; two rows.
  EXPECT_EQ(rowsOfRecord, 7u);
}

TEST(RecordTables, FieldWords) {
  EXPECT_EQ(fieldWords("logLikelihood"), "log likelihood");
  EXPECT_EQ(fieldWords("mle.fit.aicc"), "mle fit aicc");
  EXPECT_EQ(fieldWords("atRisk"), "at risk");
  EXPECT_EQ(fieldWords("R"), "R");
}

}  // namespace
}  // namespace velmora
