#include "batch/command_words.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(CommandWords, FilesFlagsAndValuesInBothSpellings) {
  CommandWords w;
  ASSERT_EQ(splitCommandWords({"a.csv", "--by", "lot", "--force", "-", "--format=json", "--", "--b.csv", "-h"},
                              {"force"}, {"by", "format"}, w),
            std::nullopt);
  EXPECT_EQ(w.files, (std::vector<std::string>{"a.csv", "-", "--b.csv", "-h"}));
  EXPECT_EQ(w.options, (std::vector<std::pair<std::string, std::string>>{
                           {"by", "lot"}, {"force", ""}, {"format", "json"}}));
  EXPECT_FALSE(w.help);
}

TEST(CommandWords, TheFirstBadWordIsTold) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {{{"--by"}, "--by needs a value"},
               {{"--colour=red"}, "unknown option --colour=red"},
               {{"--force=yes"}, "unknown option --force=yes"},
               {{"-x"}, "unknown option -x"},
               {{"--nope", "--by"}, "unknown option --nope"}};
  for (const auto& c : cases) {
    CommandWords w;
    EXPECT_EQ(splitCommandWords(c.args, {"force"}, {"by"}, w), std::optional<std::string>(c.message));
  }
  CommandWords help;
  EXPECT_EQ(splitCommandWords({"--help"}, {}, {}, help), std::nullopt);
  EXPECT_TRUE(help.help);
}

}  // namespace
}  // namespace velmora
