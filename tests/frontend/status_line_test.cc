#include "frontend/status_line.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/terminal_probe.h"

namespace velmora::tui {
namespace {

using std::chrono::milliseconds;
using Clock = StatusLine::Clock;

class StatusLineTest : public ::testing::Test {
 protected:
  std::string at(int ms) { return std::string(line.text(start + milliseconds(ms))); }

  StatusLine line;
  Clock::time_point start = Clock::now();
};

// A message stays five seconds from when it first shows, not from its post.
TEST_F(StatusLineTest, MessageGoesAfterItsTime) {
  line.post("plot001.hpgl written");
  EXPECT_EQ(at(1000), "plot001.hpgl written");
  EXPECT_EQ(line.timeLeft(start + milliseconds(1000)), milliseconds(5000));
  EXPECT_EQ(at(5999), "plot001.hpgl written");
  EXPECT_EQ(at(6000), "");
  EXPECT_EQ(line.timeLeft(start + milliseconds(6000)), std::nullopt);
}

// A key takes a message away and the hint comes back for its own time; a
// key over the hint alone empties the line.
TEST_F(StatusLineTest, KeyTakesTheMessageAndTheHintComesBack) {
  line.postHint("F4 help");
  line.post("SHOT1 saved");
  EXPECT_EQ(at(0), "SHOT1 saved");
  line.keyPressed();
  EXPECT_EQ(at(1), "F4 help");
  EXPECT_EQ(at(5000), "F4 help");
  EXPECT_EQ(at(5001), "");
  line.keyPressed();
  EXPECT_EQ(at(5002), "");
  EXPECT_EQ(line.timeLeft(start + milliseconds(5002)), std::nullopt);
}

// The hint of a graph comes back after every message while the graph shows,
// also one long after the hint's own time; not after forgetHint (another
// screen), and a line without a hint empties.
TEST_F(StatusLineTest, HintComesBackAfterEachMessageUntilForgotten) {
  line.postHint("F4 help");
  EXPECT_EQ(at(0), "F4 help");
  EXPECT_EQ(at(5000), "");
  line.keyPressed();
  line.post("plot001.hpgl written");
  EXPECT_EQ(at(20000), "plot001.hpgl written");
  EXPECT_EQ(at(25000), "F4 help");
  EXPECT_EQ(at(29999), "F4 help");
  EXPECT_EQ(at(30000), "");
  line.post("plot002.hpgl written");
  EXPECT_EQ(at(30000), "plot002.hpgl written");
  line.forgetHint();
  line.keyPressed();
  EXPECT_EQ(at(30001), "");
  line.post("page001.txt written");
  EXPECT_EQ(at(30001), "page001.txt written");
  EXPECT_EQ(at(35001), "");
}

TEST(StatusOverlay, LastRowUnlessTheCursorIsThere) {
  EXPECT_EQ(statusOverlayRow(24, -1), 23);
  EXPECT_EQ(statusOverlayRow(24, 5), 23);
  EXPECT_EQ(statusOverlayRow(24, 23), 0);
}

// A hint never takes a message's place: it waits, and has its own time
// once the message is gone.
TEST_F(StatusLineTest, HintWaitsForTheMessage) {
  line.post("plot file kept as KEEP1");
  line.postHint("F4 help");
  EXPECT_EQ(at(0), "plot file kept as KEEP1");
  EXPECT_EQ(at(5000), "F4 help");
  EXPECT_EQ(at(9999), "F4 help");
  EXPECT_EQ(at(10000), "");
}

TEST_F(StatusLineTest, NewMessageReplacesTheOldWithAFreshTime) {
  line.post("first");
  EXPECT_EQ(at(0), "first");
  line.post("second");
  EXPECT_EQ(at(4000), "second");
  EXPECT_EQ(at(8999), "second");
  EXPECT_EQ(at(9000), "");
}

TEST(StatusPlace, RowBelowTheScreenElseTitle) {
  EXPECT_EQ(statusPlace(24, 25), StatusPlace::Title);
  EXPECT_EQ(statusPlace(25, 25), StatusPlace::Title);
  EXPECT_EQ(statusPlace(26, 25), StatusPlace::Row);
  EXPECT_EQ(statusPlace(43, 43), StatusPlace::Title);
  EXPECT_EQ(statusPlace(50, 43), StatusPlace::Row);
}

TEST(StatusText, FitsTheWidthInCharacters) {
  EXPECT_EQ(fitStatus("plot001.hpgl written", 8), "plot001.");
  EXPECT_EQ(fitStatus("Größe.hpgl", 4), "Größ");  // four characters, six bytes
  EXPECT_EQ(fitStatus("a\nb\x1b[2Jc", 80), "a b [2Jc");
  EXPECT_EQ(statusTitle(""), "velmora");
  EXPECT_EQ(statusTitle("SHOT1 saved"), "velmora: SHOT1 saved");
}

TEST(StatusText, XtermTitleFamilies) {
  EXPECT_TRUE(terminalTakesXtermTitle("xterm-256color"));
  EXPECT_TRUE(terminalTakesXtermTitle("screen.xterm-256color"));
  EXPECT_FALSE(terminalTakesXtermTitle("linux"));
  EXPECT_FALSE(terminalTakesXtermTitle("vt100"));
}

// The user's title is touched only once there is a status to show, saved on
// xterm's title stack first and put back at the end.
TEST(WindowTitle, XtermSavesAndRestoresTheUsersTitle) {
  TerminalTitle title("xterm-256color", "", "");
  EXPECT_EQ(title.show(""), "");
  EXPECT_EQ(title.restore(), "");
  EXPECT_EQ(title.show("SHOT1 saved"), "\x1b[22;0t\x1b]2;velmora: SHOT1 saved\x07");
  EXPECT_EQ(title.show("SHOT1 saved"), "");
  EXPECT_EQ(title.show(""), "\x1b]2;velmora\x07");
  EXPECT_EQ(title.show("K1\x07\x1b]2;x"), "\x1b]2;velmora: K1  ]2;x\x07") << "no sequence gets through";
  EXPECT_EQ(title.restore(), "\x1b[23;0t");
}

TEST(WindowTitle, TerminfoStringsOrNone) {
  TerminalTitle tmux("tmux-256color", "\x1b]0;", "\x07");
  EXPECT_EQ(tmux.show("plot001.hpgl written"), "\x1b]0;velmora: plot001.hpgl written\x07");
  EXPECT_EQ(tmux.restore(), "\x1b]0;velmora\x07");
  TerminalTitle console("linux", "", "");
  EXPECT_EQ(console.show("plot001.hpgl written"), "");
  EXPECT_EQ(console.restore(), "");
}

TEST(KittyReply, OkAnswerOnly) {
  EXPECT_TRUE(kittyGraphicsReplyOk("\x1b_Gi=31;OK\x1b\\\x1b[?62;c"));
  EXPECT_FALSE(kittyGraphicsReplyOk("\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c"));
  EXPECT_FALSE(kittyGraphicsReplyOk("\x1b[?62;4;c"));
}

struct ForcedCase {
  const char* name;
  GfxMode requested;
  bool inTmux;
  std::optional<std::string> reply;
  GfxMode used;
  std::string note;
  friend void PrintTo(const ForcedCase& c, std::ostream* os) { *os << c.name; }
};

class ForcedGfx : public ::testing::TestWithParam<ForcedCase> {};

TEST_P(ForcedGfx, KeptOnlyWhereTheTerminalShowsIt) {
  const ForcedCase& c = GetParam();
  std::string note = "stale";
  EXPECT_EQ(confirmForcedGfx(c.requested, c.inTmux, c.reply, note), c.used);
  EXPECT_EQ(note, c.note);
}

const std::string kSixelDa = "\x1b[?62;4;22c";
const std::string kPlainDa = "\x1b[?62;22c";
const std::string kKittyOk = "\x1b_Gi=31;OK\x1b\\" + kPlainDa;

INSTANTIATE_TEST_SUITE_P(
    Cases, ForcedGfx,
    ::testing::Values(
        ForcedCase{"AutoUntouched", GfxMode::Auto, true, std::nullopt, GfxMode::Auto, ""},
        ForcedCase{"SymbolsUntouched", GfxMode::Symbols, false, std::nullopt, GfxMode::Symbols, ""},
        ForcedCase{"SixelReported", GfxMode::Sixel, false, kSixelDa, GfxMode::Sixel, ""},
        ForcedCase{"KittyAnswered", GfxMode::Kitty, false, kKittyOk, GfxMode::Kitty, ""},
        ForcedCase{"SixelInTmux", GfxMode::Sixel, true, std::nullopt, GfxMode::Symbols,
                   "velmora: --gfx=sixel: graphs were shown as symbols; tmux passes no sixel images"},
        ForcedCase{"SixelNotReported", GfxMode::Sixel, false, kPlainDa, GfxMode::Symbols,
                   "velmora: --gfx=sixel: graphs were shown as symbols; the terminal does not "
                   "report sixel images"},
        ForcedCase{"KittyNoAnswer", GfxMode::Kitty, false, std::string(), GfxMode::Symbols,
                   "velmora: --gfx=kitty: graphs were shown as symbols; the terminal gave no "
                   "answer about kitty graphics"},
        ForcedCase{"KittyOnASixelTerminal", GfxMode::Kitty, false, kSixelDa, GfxMode::Symbols,
                   "velmora: --gfx=kitty: graphs were shown as symbols; the terminal does not "
                   "report kitty graphics"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::tui
