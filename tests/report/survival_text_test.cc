// The comparison's table of groups: a label longer than its column is cut
// between characters, never inside one, and padded by characters, so that
// the columns after it line up.
#include "report/survival_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/group_comparison.h"

namespace velmora {
namespace {

TEST(ComparisonText, LongLabelsAreCutBetweenCharacters) {
  // Twelve euro signs (three bytes each): 16 bytes would end inside the
  // sixth; 16 characters hold all twelve and four spaces.
  const std::string euros = [] {
    std::string s;
    for (int i = 0; i < 12; ++i) s += "\xE2\x82\xAC";
    return s;
  }();
  const std::string long20 = "abcdefghijklmnopqrst";
  std::vector<SampleGroup> groups(2);
  groups[0].label = euros + euros;
  groups[0].observations = {stats::exactFailure(5), stats::exactFailure(6)};
  groups[1].label = long20;
  groups[1].observations = {stats::exactFailure(3), stats::exactFailure(4.5)};
  const GroupComparisonRecord record = compareGroups("g.csv", groups, CompareRequest{});
  ASSERT_TRUE(record.status.ok()) << record.status.message();
  const std::string text = comparisonText(record);
  // The first sixteen characters of each label, then the units column.
  EXPECT_NE(text.find("\n  " + euros + "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC        2 "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n  abcdefghijklmnop        2 "), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora
