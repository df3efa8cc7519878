#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace velmora {
namespace {

class RecordingPrinter : public Printer {
 public:
  void sendText(std::string_view cp437) override { sent += cp437; }
  void copyScreen(const ShownScreen&) override {}
  void flush() override {}
  std::string sent;
};

// Under automatic printing (bit 0 of autoPrint) a form feed goes out before
// the sample is ranked; without it nothing is printed.
TEST(RankLoadedSample, FormFeedOnlyUnderAutomaticPrinting) {
  const struct {
    AutoPrint autoPrint;
    const char* sent;
  } cases[] = {{AutoPrint::None, ""},
               {AutoPrint::Screens, "\f"},
               {static_cast<AutoPrint>(2), ""},
               {AutoPrint::ScreensAndGraphs, "\f"}};
  for (const auto& c : cases) {
    ProgramState state;
    state.sample.dataValues = {2, -3, 1};
    state.sample.sampleSize = 3;
    state.options.autoPrint = c.autoPrint;
    RecordingPrinter printer;
    rankLoadedSample(state, printer);
    EXPECT_EQ(printer.sent, c.sent) << static_cast<int>(c.autoPrint);
    // The sample is ranked all the same.
    EXPECT_EQ(state.sample.dataValues, (std::vector<float>{1, 2, -3})) << static_cast<int>(c.autoPrint);
    EXPECT_EQ(state.sample.pointCount, 2.0f) << static_cast<int>(c.autoPrint);
  }
}

// The options reach ranking: the right-censor value suspends the units
// beyond it.
TEST(RankLoadedSample, RanksWithTheRightCensorOptions) {
  ProgramState state;
  state.sample.dataValues = {10, 30, 20};
  state.sample.sampleSize = 3;
  state.options.rightCensor = 25;
  RecordingPrinter printer;
  rankLoadedSample(state, printer);
  EXPECT_EQ(state.sample.dataValues, (std::vector<float>{10, 20, -25}));
  EXPECT_EQ(state.sample.pointCount, 2.0f);
}

}  // namespace
}  // namespace velmora
