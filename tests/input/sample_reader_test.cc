// The items of a data file read the same however the file's bytes arrive:
// all at once, or a few bytes a read, so that items, line ends, the UTF-8
// mark and overlong items straddle the reader's pieces.
#include "input/sample_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace velmora {
namespace {

// A file whose reads return at most `step` bytes, the step cycling through
// 1..maxStep (0: as many as asked for).
class TrickleFile : public InputFile {
 public:
  TrickleFile(std::string content, size_t maxStep) : content_(std::move(content)), maxStep_(maxStep) {}
  size_t read(char* buffer, size_t size) override {
    size_t n = std::min(size, content_.size() - pos_);
    if (maxStep_ > 0) n = std::min(n, 1 + reads_++ % maxStep_);
    std::memcpy(buffer, content_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  std::string content_;
  size_t maxStep_;
  size_t pos_ = 0;
  size_t reads_ = 0;
};

struct ReadOutcome {
  std::vector<float> values;
  std::string error;
};

// The read's values and warnings; the error's message in `error`.
ValueList readList(const std::string& content, size_t maxStep, std::string& error) {
  TrickleFile file(content, maxStep);
  try {
    return readValueList(file, "F.DAT", ReadLimit{});
  } catch (const BadData& e) {
    error = e.message();
  }
  return {};
}

ReadOutcome readAll(const std::string& content, size_t maxStep) {
  ReadOutcome outcome;
  outcome.values = readList(content, maxStep, outcome.error).values;
  return outcome;
}

TEST(SampleReaderTest, ItemsReadTheSameHoweverTheBytesArrive) {
  const std::string overlong(5000, '7');
  struct Case {
    std::string content;
    ReadOutcome expected;
  };
  const Case cases[] = {
      {"1.5, 2\r\n\r\n -3 \n4E2\x1A"
       "99",
       {{1.5f, 2, -3, 400}, ""}},
      {"10\r20\r\n30,\t40\n", {{10, 20, 30, 40}, ""}},
      {"1\n2\r\n x7\n", {{}, "F.DAT line 3: \"x7\" is not a number"}},
      {"1,\n9E99 \n", {{}, "F.DAT line 2: 9E99 is out of range"}},
      {"5\n" + overlong + "\n", {{}, "F.DAT line 2: \"77777777777777777...\" is too long for a number"}},
      {"5\n" + std::string(4096, '8').replace(0, 2, "1.") + ",6", {{5, 1.88888888f, 6}, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 30));
    for (size_t step : {0, 1, 2, 3, 7}) {
      SCOPED_TRACE(step);
      const ReadOutcome got = readAll(c.content, step);
      EXPECT_EQ(got.values, c.expected.values);
      EXPECT_EQ(got.error, c.expected.error);
    }
  }
  // The UTF-8 mark is looked for in the file's first read, which a file on
  // disk makes whole.
  EXPECT_EQ(readAll("\xEF\xBB\xBF"
                    "8,9",
                    0)
                .values,
            (std::vector<float>{8, 9}));
}

// A decimal comma still separates two values, as the format has it, and the
// read says so once a file: at the first whole number and digits that a
// comma joins with no blank or line end on either side.
TEST(SampleReaderTest, WarnsOnceOfNumbersThatACommaJoins) {
  const std::string warning =
      "F.DAT: line 3: \"17,88\" reads as two values, 17 and 88 (the comma separates values; write decimals "
      "with a point)";
  struct Case {
    const char* name;
    std::string content;
    std::vector<float> values;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"OnTheThirdLine", "5\r\n6\r\n17,88\r\n28,92\r\n", {5, 6, 17, 88, 28, 92}, {warning}},
      {"SuspendedUnit",
       "-17,5\n",
       {-17, 5},
       {"F.DAT: line 1: \"-17,5\" reads as two values, -17 and 5 (the comma separates values; write "
        "decimals with a point)"}},
      {"SecondOfALine",
       "1.5,17,88\n",
       {1.5f, 17, 88},
       {"F.DAT: line 1: \"17,88\" reads as two values, 17 and 88 (the comma separates values; write "
        "decimals with a point)"}},
      {"BlankAfterTheComma", "17, 88\n", {17, 88}, {}},
      {"BlankBeforeTheComma", "17 ,88\n", {17, 88}, {}},
      {"CommaAtTheLineEnd", "17,\n88\n", {17, 88}, {}},
      {"DecimalPointBefore", "17.5,88\n", {17.5f, 88}, {}},
      {"DecimalPointAfter", "5,0.1\n7,0.3\n", {5, 0.1f, 7, 0.3f}, {}},
      {"SignAfter", "506,-520\n", {506, -520}, {}},
      {"ExponentAfter", "1,5E2\n", {1, 500}, {}},
      {"OneLinePerValue", "17.88\n28.92\n", {17.88f, 28.92f}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t step : {0, 1, 2, 3}) {
      SCOPED_TRACE(step);
      std::string error;
      const ValueList got = readList(c.content, step, error);
      EXPECT_EQ(error, "");
      EXPECT_EQ(got.values, c.values);
      EXPECT_EQ(got.warnings, c.warnings);
    }
  }
}

}  // namespace
}  // namespace velmora
