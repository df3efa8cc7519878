#include "shell/startup.h"

#include <gtest/gtest.h>

#include "platform/error_report.h"
#include "shell/error_trap.h"
#include "support/test_machine.h"

namespace velmora {
namespace {

std::array<int, 6> asArray(const ColourSet& c) {
  return {c.backColour, c.foreColour, c.gridColour, c.pointColour, c.lineColour, c.boundColour};
}

TEST(ColourSet, CommandLineCases) {
  struct Case {
    const char* text;
    std::array<int, 6> colours;
  };
  const std::array<int, 6> defaults = {1, 15, 10, 12, 14, 11};
  const Case cases[] = {
      {"", defaults},
      {"(01,15,10,12,14,11)", defaults},
      {"(00,07,02,04,05,03)", {0, 7, 2, 4, 5, 3}},
      {"(1,15,10,12,14,11)", defaults},  // 17 places apart: ignored whole
      {"data.dat (00,07,02,04,05,03)", {0, 7, 2, 4, 5, 3}},
      {"( 7,9,,02,04,05,03)", {7, 9, 2, 4, 5, 3}},  // " 7" is 7, "9," is 9
      {"(2.5,3.5,04,05,06,0", defaults},            // no closing parenthesis
      {"(02.,03.,04,05,06,07)", defaults},          // 20 apart
      {"(2.5,3,04,05,06,07)", {2, 0, 4, 5, 6, 7}},  // only each field's two characters count
      {"(.5,03,04,05,06,07)", {0, 3, 4, 5, 6, 7}},  // .5 goes to the even neighbour 0
  };
  for (const Case& c : cases) EXPECT_EQ(asArray(parseColourSet(c.text)), c.colours) << c.text;
}

TEST(ScreenMode, FromTheAdapterType) {
  struct Case {
    uint8_t type;
    int16_t mode;
  };
  const Case cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 9}, {4, 0}, {5, 9}, {0x80, 3}, {0x81, 3}, {0x82, 0}};
  for (const Case& c : cases) EXPECT_EQ(screenModeFromAdapter(c.type), c.mode) << int(c.type);
}

TEST(StartUp, TitleAndNoticeBoxes) {
  TestMachine t;
  std::vector<std::string> title;
  t.frontend.onWait = [&](Machine& m, WaitKind) {
    if (title.empty())
      for (int r = 1; r <= 25; ++r) title.push_back(m.text.rowText(r));
  };
  t.frontend.script("<Enter> <Enter>");
  ProgramState state;
  t.machine.adapter = "cga";
  ASSERT_TRUE(startUp(state, t.machine, "(00,07,02,04,05,03)"));
  // Title box: 54 columns from column 13 on rows 1 to 24, the frame intact.
  EXPECT_EQ(title[0].substr(12, 54), "\xC9" + std::string(52, '\xCD') + "\xBB");
  EXPECT_EQ(title[23].substr(12, 54), "\xC8" + std::string(52, '\xCD') + "\xBC");
  for (int r = 2; r <= 23; ++r) {
    EXPECT_EQ(title[r - 1][12], '\xBA') << r;
    EXPECT_EQ(title[r - 1][65], '\xBA') << r;
  }
  EXPECT_EQ(title[22].substr(12, 54), "\xBA" + std::string(26, ' ') + "Press ANY key to continue \xBA");
  EXPECT_EQ(title[24], std::string(80, ' '));
  // Floating-point hardware is always there: no request for a coprocessor.
  for (const std::string& row : title) EXPECT_EQ(row.find("REQUIRES 87"), std::string::npos) << row;
  // The last animation frame is the whole histogram.
  EXPECT_NE(title[1].find('\xDB'), std::string::npos);
  EXPECT_NE(title[2].find('\xDB'), std::string::npos);
  // Notice box, with its own press-any-key line two columns inside the frame.
  EXPECT_EQ(t.machine.text.rowText(23).substr(12, 32), "\xBA  Press ANY key to continue ...");
  EXPECT_EQ(t.frontend.presents, 26);
  EXPECT_EQ(state.screenModeCode, 2);
  EXPECT_EQ(state.plotParams(13), 2);
  EXPECT_EQ(state.plotParams(14), 7);
  EXPECT_EQ(state.plotParams(15), 2);
}

TEST(ErrorTrap, ReportRow) {
  EXPECT_EQ(errorReport(ProgramError(62, 1640)), "error # 62  at line # 1640 ");
  EXPECT_TRUE(isNoDataFileFailure(ProgramError(53, loc::kDirectoryListing)));
  EXPECT_FALSE(isNoDataFileFailure(ProgramError(53, loc::kDirectoryListing + 1)));
  EXPECT_FALSE(isNoDataFileFailure(ProgramError(71, loc::kDirectoryListing)));
  TestMachine t;
  t.machine.text.print("something");
  showErrorReport(t.machine, ProgramError(61, 2410));
  EXPECT_EQ(t.machine.text.rowText(1).substr(0, 28), "error # 61  at line # 2410  ");
}

}  // namespace
}  // namespace velmora
