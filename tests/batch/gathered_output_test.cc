// The batch's results gathered for standard output: in large writes, yet
// each record's messages after its results and before the next record's,
// and a failed output said once.
#include "batch/gathered_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>

namespace velmora {
namespace {

// A stream buffer that counts what reaches it, or refuses every byte.
class CountingBuffer : public std::streambuf {
 public:
  explicit CountingBuffer(bool refuse) : refuse_(refuse) {}
  std::string text;
  int writes = 0;

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (refuse_) return 0;
    ++writes;
    text.append(s, static_cast<size_t>(n));
    return n;
  }
  int_type overflow(int_type c) override {
    if (refuse_) return traits_type::eof();
    if (c != traits_type::eof()) text += static_cast<char>(c);
    return c;
  }

 private:
  bool refuse_;
};

TEST(GatheredOutput, MessagesFollowTheResultsBeforeThemAndTheRestWaitsForIdle) {
  // One stream for both, as a terminal shows them.
  std::ostringstream both;
  GatheredOutput output(both, both, "velmora analyze");
  output.add("a\n", "");
  output.add("b\n", "b: a note\n");
  output.add("c\n", "");
  output.add("d\n", "");
  EXPECT_EQ(both.str(), "a\nb\nb: a note\n");
  output.idle(true);
  EXPECT_EQ(both.str(), "a\nb\nb: a note\nc\nd\n");
  EXPECT_FALSE(output.failed());
}

TEST(GatheredOutput, ManySmallRecordsGoOutInFewLargeWrites) {
  CountingBuffer buffer(false);
  std::ostream out(&buffer);
  std::ostringstream err;
  GatheredOutput output(out, err, "velmora analyze");
  const std::string record(1000, 'x');
  for (int i = 0; i < 1000; ++i) {
    output.add(record, "");
    output.idle(false);
  }
  output.idle(true);
  EXPECT_EQ(buffer.text.size(), 1000u * 1000u);
  // 64 KiB a write, and a write besides for each 2 ms the loop took.
  EXPECT_LT(buffer.writes, 100);
  EXPECT_EQ(err.str(), "");
}

TEST(GatheredOutput, AFailedOutputIsSaidOnceAndTheMessagesStillCome) {
  CountingBuffer buffer(true);
  std::ostream out(&buffer);
  std::ostringstream err;
  GatheredOutput output(out, err, "velmora analyze");
  output.add("a\n", "");
  output.add("b\n", "b: a note\n");
  output.add("c\n", "c: a note\n");
  output.idle(true);
  EXPECT_TRUE(output.failed());
  EXPECT_EQ(err.str().rfind("velmora analyze: cannot write the results", 0), 0u) << err.str();
  EXPECT_NE(err.str().find("\nb: a note\nc: a note\n"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find("cannot write", err.str().find("cannot write") + 1), std::string::npos) << err.str();
}

}  // namespace
}  // namespace velmora
