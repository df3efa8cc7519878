#include "report/json_value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

TEST(JsonValue, TextOfEachKind) {
  JsonValue v = JsonValue::object();
  v.set("name", "a \"b\"\\\n\x01")
      .set("single", JsonValue::single(0.1f))
      .set("double", JsonValue::number(0.1))
      .set("whole", 3)
      .set("none", JsonValue())
      .set("nan", JsonValue::single(NAN))
      .set("flag", false)
      .set("list", JsonValue::array().push(JsonValue::object().set("xo", JsonValue::single(2.5f))));
  // A single is written with the digits it needs, not those of its double.
  EXPECT_EQ(v.text(),
            "{\"name\":\"a \\\"b\\\"\\\\\\n\\u0001\",\"single\":0.1,\"double\":0.1,\"whole\":3,"
            "\"none\":null,\"nan\":null,\"flag\":false,\"list\":[{\"xo\":2.5}]}");
  EXPECT_EQ(JsonValue::single(1.0f / 3).text(), "0.33333334");
  EXPECT_EQ(v["whole"].text(), "3");
  EXPECT_TRUE(v["absent"].isNull());
}

// A key set again keeps its place and takes the new value (a record's error
// filled in after the record was made).
TEST(JsonValue, AKeySetAgainIsReplacedInItsPlace) {
  JsonValue v = JsonValue::object();
  v.set("a", 1).set("error", JsonValue()).set("b", 2);
  v.set("error", "plot stopped");
  EXPECT_EQ(v.text(), "{\"a\":1,\"error\":\"plot stopped\",\"b\":2}");
}

TEST(JsonValue, FlattensForColumns) {
  JsonValue v = JsonValue::object();
  v.set("file", "a,b")
      .set("graph", JsonValue::object().set("cc", JsonValue::single(0.5f)).set("note", JsonValue()));
  v.set("list", JsonValue::array().push(1).push(JsonValue::object().set("xo", 2)));
  const auto columns = v.flattened();
  EXPECT_EQ(columns.at("file"), "a,b");
  EXPECT_EQ(columns.at("graph.cc"), "0.5");
  EXPECT_EQ(columns.at("graph.note"), "");
  EXPECT_EQ(columns.at("list.1"), "1");
  EXPECT_EQ(columns.at("list.2.xo"), "2");
  EXPECT_EQ(csvField("a,b"), "\"a,b\"");
  EXPECT_EQ(csvField("say \"x\""), "\"say \"\"x\"\"\"");
  EXPECT_EQ(csvField("plain"), "plain");
}

}  // namespace
}  // namespace velmora
