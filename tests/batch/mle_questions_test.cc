// The exact fit's questions on the command line: each option's values and
// the messages of bad ones.
#include "batch/mle_questions.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

TEST(MleQuestions, TakesTheirOptionsAndRefusesBadValues) {
  const struct {
    const char* name;
    const char* value;
    const char* message;  // nullptr: not one of these options
  } cases[] = {
      {"bounds", "lr", ""},
      {"bounds", "wald", "--bounds is fisher or lr, not 'wald'"},
      {"sides", "upper", ""},
      {"sides", "both", "--sides is two, lower or upper, not 'both'"},
      {"life", "10,50", ""},
      {"life", "0", "--life: a life must be a percentage above 0 and below 100"},
      {"life", "10,100", "--life: a life must be a percentage above 0 and below 100"},
      {"life", "10,,5", "--life needs numbers separated by commas, not ''"},
      {"at", "6700,9000", ""},
      {"shape", "1.5", ""},
      {"shape", "0", "--shape: a fixed shape must be above 0"},
      {"shape", "-2", "--shape: a fixed shape must be above 0"},
      {"dist", "weibull", nullptr},
  };
  for (const auto& c : cases) {
    MleQuestions q;
    const auto taken = takeMleQuestion(c.name, c.value, q);
    if (!c.message) {
      EXPECT_FALSE(taken.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(taken.has_value()) << c.name;
    EXPECT_EQ(*taken, c.message) << c.name << "=" << c.value;
  }
  MleQuestions q;
  takeMleQuestion("life", "10,50", q);
  takeMleQuestion("life", "1", q);
  EXPECT_EQ(q.lives, (std::vector<double>{10, 50, 1}));
}

}  // namespace
}  // namespace velmora
