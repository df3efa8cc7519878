#include "plot/grafkeep.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/plotter_state.h"
#include "platform/cp437.h"
#include "platform/png_writer.h"
#include "platform/program_error.h"
#include "platform/stop_signals.h"
#include "support/fake_frontend.h"
#include "support/program_errors.h"
#include "support/test_devices.h"

namespace velmora {
namespace {

const std::string kPlotFile = "erase-me.plt";
const std::string kClosingLine = "PU;IN;PA10250,7600;SP0;\r";

// A small plot file with every line ended by CR LF.
std::string plotFileText(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

const std::string kPlotContent = plotFileText({
    "Landscape,linear, 0 , 4 , 2 ,linear, 0 , 3 , 1 ",
    "Demo Data",
    "shape = 1.85 ",
    "x@o",
    "Weibull Scale",
    "-10000,1",
    " 2             1 ",
    "-10000,-1",
    " 0             0 ",
    " 4             3 ",
});

// A printer that notes the keyboard status byte at every screen copy.
class StatusRecordingPrinter : public MemoryPrinter {
 public:
  void copyScreen(const ShownScreen& screen) override {
    if (machine) statusAtCopy.push_back(machine->keyboardStatus);
    MemoryPrinter::copyScreen(screen);
  }
  const Machine* machine = nullptr;  // whose keyboard status byte is noted
  std::vector<uint8_t> statusAtCopy;
};

// UTF-8 text as code-page-437 bytes (the popup texts are written in UTF-8
// here, as they read on the screen).
std::string utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) ch = (ch << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<size_t>(extra) + 1;
    const int code = unicodeToCp437(ch);
    EXPECT_GE(code, 0) << "no code page 437 glyph for U+" << std::hex << static_cast<uint32_t>(ch);
    out.push_back(static_cast<char>(code));
  }
  return out;
}

const char* const kHelpBoxUtf8[] = {
    "╔═══════════════════════════════════════╗", "║     [F4] <═> this HELP screen         ║",
    "║    [Esc] <═> ESCape back to program   ║", "║      [B] <═> Bsave screen to file     ║",
    "║      [T] <═> print Top of page        ║", "║ [Alt][T] <═> Top half page HP plot    ║",
    "║ [Alt][B] <═> Bottom half page HP plot ║", "║ [Alt][W] <═> Whole page HP plot       ║",
    "╟───────────────────────────────────────╢", "║    press ◄─┘ to continue ...          ║",
    "╚═══════════════════════════════════════╝",
};

std::vector<std::string> nameBoxUtf8(const std::string& title) {
  return {"╔════════════════╗", "║" + title + "║",    "║►              ◄║",
          "╟────────────────╢", "║[F2] to continue║", "╚════════════════╝"};
}

// True when the two screens differ only inside rect (corners inclusive).
bool differsOnlyInside(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width,
                       const PixelRect& rect) {
  for (size_t i = 0; i < a.size(); ++i) {
    const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    const bool inside = x >= rect.x0 && x <= rect.x1 && y >= rect.y0 && y <= rect.y1;
    if (!inside && a[i] != b[i]) return false;
  }
  return a != b;
}

class GrafkeepTest : public testing::Test {
 protected:
  GrafkeepTest() {
    files.files[kPlotFile] = kPlotContent;
    printer.machine = &machine;
    frontend.onWait = [this](Machine& m, WaitKind) { shown.push_back(m.graphics.indexedPixels()); };
  }

  // A graph that fills the screen: a frame, both diagonals and a fan of lines
  // in every colour the mode has, so that any popup covers some of it.
  void showGraph(int16_t mode) {
    machine.graphics.setMode(mode);
    machine.graphics.setColours(15, 1);
    const int w = machine.graphics.width(), h = machine.graphics.height();
    const int colours = mode == 9 ? 15 : 1;
    machine.graphics.line(0, 0, w - 1, h - 1, 1);
    machine.graphics.line(0, h - 1, w - 1, 0, 1);
    for (int k = 0; k < 40; ++k) machine.graphics.line(w / 2, 0, k * w / 40, h - 1, 1 + k % colours);
    machine.graphics.line(0, 0, w - 1, 0, 1);
    machine.graphics.line(0, h - 1, w - 1, h - 1, 1);
    graph = machine.graphics.indexedPixels();
  }

  void run(std::string_view script, AutoPrint autoPrint = AutoPrint::None, int16_t mode = 2) {
    if (machine.graphics.mode() != mode) showGraph(mode);
    frontend.script(script);
    GRAFKEEP(plotterState, machine, kPlotFile, autoPrint, mode);
  }

  FakeFrontend frontend;
  TestFileSystem files;
  StatusRecordingPrinter printer;
  MemorySerialPort serial;
  Machine machine{frontend, files, printer, serial};
  PlotterState plotterState;
  std::vector<uint8_t> graph;               // the graph before the call
  std::vector<std::vector<uint8_t>> shown;  // the screen at every wait
};

// ---- tables ------------------------------------------------------------------

// Each popup rectangle is exactly the cells of its popup: name box 18 columns
// from column 33 on rows 11..16, help box 41 columns from column 21 on rows
// 8..18; the segment and length are those the adapter reports for the mode.
TEST(GraphKeepLayout, RectanglesAreThePopupCells) {
  struct Case {
    int16_t mode;
    PixelRect nameBox, helpBox;
    uint16_t segment, length;
  };
  const Case cases[] = {
      {2, {256, 80, 399, 127}, {160, 56, 487, 143}, 0xB800, 0x4000},
      {3, {288, 140, 449, 223}, {180, 98, 548, 251}, 0xB000, 0x8000},
      {9, {256, 80, 399, 127}, {160, 56, 487, 143}, 0xA000, 0x8000},
  };
  GraphicsAdapter graphics;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    graphics.setMode(c.mode);
    const int cw = graphics.cellWidth(), ch = graphics.cellHeight();
    const auto cells = [&](int col, int cols, int row, int rows) {
      return PixelRect{(col - 1) * cw, (row - 1) * ch, (col - 1 + cols) * cw - 1,
                       (row - 1 + rows) * ch - 1};
    };
    const GraphKeepLayout& layout = graphKeepLayout(c.mode);
    EXPECT_EQ(layout.nameBox, c.nameBox);
    EXPECT_EQ(layout.helpBox, c.helpBox);
    EXPECT_EQ(layout.nameBox, cells(kNameBoxCol, 18, kNameBoxRow, 6));
    EXPECT_EQ(layout.helpBox, cells(kHelpBoxCol, 41, kHelpBoxRow, 11));
    EXPECT_EQ(layout.videoSegment, c.segment);
    EXPECT_EQ(layout.videoLength, c.length);
    EXPECT_EQ(layout.videoSegment, graphics.segment());
    EXPECT_EQ(layout.videoLength, graphics.memoryLength());
  }
}

TEST(GraphKeepTexts, NameBoxLines) {
  for (const std::string title : {" Bsave filename ", " Hplot filename "}) {
    const auto lines = nameBoxLines(title);
    const auto expected = nameBoxUtf8(title);
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].size(), 18u) << i;
      EXPECT_EQ(lines[i], utf8ToCp437(expected[i])) << title << " line " << i;
    }
  }
}

TEST(GraphKeepTexts, EnteredFileName) {
  struct Case {
    std::string field, name;
  };
  const Case cases[] = {
      {"KEPT.PLT      ", "KEPT.PLT"},           {"A B           ", "A B"},  // inner blanks stay
      {" LEAD.PLT     ", " LEAD.PLT"},          {std::string("AB\0CD         ", 14), "AB"},
      {std::string("\0BC           ", 14), ""}, {"              ", ""},
      {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN"},
  };
  for (const auto& c : cases) EXPECT_EQ(enteredFileName(c.field), c.name) << c.field;
}

TEST(GraphKeepTexts, CopyLines) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\r\nb", "a\r\nb\r\n"},  // the last line gets its line end
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\rb\r", "a\r\nb\r\n"},
      {"a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},  // empty lines are copied
  };
  for (const auto& c : cases) EXPECT_EQ(copyLines(c.in), c.out) << c.in;
}

// Worked out from the format: FDh, segment low/high, offset 0, length low/high.
TEST(GraphKeepTexts, ScreenSaveHeader) {
  const std::vector<uint8_t> memory = {1, 2, 3};
  EXPECT_EQ(screenSaveFile(0xB800, memory), std::string("\xFD\x00\xB8\x00\x00\x03\x00\x01\x02\x03", 10));
}

// ---- automatic modes ---------------------------------------------------------

TEST_F(GrafkeepTest, AutoPrintTextOnlyReturnsAtOnce) {
  run("", AutoPrint::Screens);
  EXPECT_EQ(frontend.waits, 0);
  EXPECT_EQ(printer.screenCopies, 0);
  EXPECT_FALSE(files.exists(kPlotFile));
  EXPECT_EQ(machine.graphics.indexedPixels(), graph);
}

// The screen is copied once with right Shift (bit 0) set, whatever the byte
// held before; afterwards the byte is back as it was.
TEST_F(GrafkeepTest, AutoPrintGraphsPrintsOnceWithShiftBitSet) {
  struct Case {
    AutoPrint autoPrint;
    uint8_t before, during;
  };
  const Case cases[] = {{AutoPrint::ScreensAndGraphs, 0x00, 0x01},
                        {AutoPrint::ScreensAndGraphs, 0x20, 0x21},
                        {AutoPrint::ScreensAndGraphs, 0x01, 0x01},
                        {AutoPrint::ScreensAndGraphs, 0xF2, 0xF3},
                        {static_cast<AutoPrint>(2), 0x00, 0x01}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.autoPrint) << " " << int{c.before});
    files.files[kPlotFile] = kPlotContent;
    printer.pages.clear();
    printer.statusAtCopy.clear();
    machine.keyboardStatus = c.before;
    run("", c.autoPrint);
    EXPECT_EQ(frontend.waits, 0);
    ASSERT_EQ(printer.statusAtCopy.size(), 1u);
    EXPECT_EQ(printer.statusAtCopy[0], c.during);
    EXPECT_EQ(machine.keyboardStatus, c.before);
    ASSERT_EQ(printer.pages.size(), 1u);
    EXPECT_TRUE(printer.pages[0].graphic);
    EXPECT_EQ(printer.pages[0].pixels, graph);
    EXPECT_FALSE(files.exists(kPlotFile));
  }
}

// ---- keys --------------------------------------------------------------------

TEST_F(GrafkeepTest, EscLeavesAndDeletesThePlotFile) {
  run("<Esc>");
  EXPECT_EQ(frontend.waits, 1);
  EXPECT_EQ(frontend.bells, 0);
  EXPECT_FALSE(files.exists(kPlotFile));
  EXPECT_EQ(files.files.size(), 0u);
}

TEST_F(GrafkeepTest, HelpPopupShowsAndLeavesTheGraphIntact) {
  for (int16_t mode : {2, 3, 9}) {
    SCOPED_TRACE(mode);
    files.files[kPlotFile] = kPlotContent;
    shown.clear();
    frontend.bells = 0;
    showGraph(mode);
    run("<F4> <Enter> <Esc>", AutoPrint::None, mode);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], graph);
    const PixelRect box = graphKeepLayout(mode).helpBox;
    EXPECT_TRUE(differsOnlyInside(shown[1], graph, machine.graphics.width(), box));
    EXPECT_EQ(shown[2], graph);
    EXPECT_EQ(machine.graphics.indexedPixels(), graph);
    EXPECT_EQ(frontend.bells, 0);
    EXPECT_FALSE(files.exists(kPlotFile));

    // The popup is the eleven lines in the graph's character cells, drawn
    // from the texts as they read on the screen.
    GraphicsAdapter reference;
    reference.setMode(mode);
    reference.setColours(machine.graphics.foreground(), machine.graphics.background());
    for (size_t i = 0; i < std::size(kHelpBoxUtf8); ++i)
      reference.printAt(kHelpBoxRow + static_cast<int>(i), kHelpBoxCol, utf8ToCp437(kHelpBoxUtf8[i]));
    const std::vector<uint8_t> expected = reference.indexedPixels();
    const int w = machine.graphics.width();
    int mismatches = 0;
    for (int y = box.y0; y <= box.y1; ++y)
      for (int x = box.x0; x <= box.x1; ++x)
        mismatches += shown[1][static_cast<size_t>(y * w + x)] != expected[static_cast<size_t>(y * w + x)];
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(GrafkeepTest, HelpPopupWaitsForEnterAndBellsOtherKeys) {
  run("<F4> x <Esc> <F4> <Enter> <Esc>");
  EXPECT_EQ(frontend.bells, 3);  // x, Esc and F4 inside the popup
  ASSERT_EQ(shown.size(), 6u);
  for (size_t i = 1; i <= 4; ++i) EXPECT_NE(shown[i], graph) << i;  // still open
  EXPECT_EQ(shown[5], graph);
  EXPECT_EQ(machine.graphics.indexedPixels(), graph);
}

TEST_F(GrafkeepTest, OtherKeysRingTheBellAndLeaveTheGraph) {
  // A, F3, digits, Enter, Alt-A, a down arrow, and printable keys that only
  // look like the hot keys (lower-case letters next to them).
  run("A a <F3> 1 <Enter> <A-A> <Down> <F1> <F2> s u <Space> <Esc>");
  EXPECT_EQ(frontend.bells, 12);
  for (const auto& screen : shown) EXPECT_EQ(screen, graph);
  EXPECT_EQ(serial.opens, 0);
  EXPECT_TRUE(printer.raw.empty());
  EXPECT_FALSE(files.exists(kPlotFile));
}

// T is told by its code with bits 5 and 7 cleared: t, T and the codes 212 and
// 244 (T with bit 7 set) all give the form feed and a line end.
TEST_F(GrafkeepTest, TopOfPageSendsFormFeedAndLineEnd) {
  frontend.push(keys::ascii('T'));
  frontend.push(keys::ascii('t'));
  frontend.push(keys::ascii(0xD4));
  frontend.push(keys::ascii(0xF4));
  run("<Esc>");
  EXPECT_EQ(printer.raw, "\f\r\n\f\r\n\f\r\n\f\r\n");
  EXPECT_EQ(frontend.bells, 0);
  EXPECT_EQ(machine.graphics.indexedPixels(), graph);
}

// ---- H: the kept copy --------------------------------------------------------

TEST_F(GrafkeepTest, HplotCopyIsMadeOnLeavingAndThePlotFileDeleted) {
  bool copyBeforeLeaving = false;
  frontend.onWait = [&](Machine& m, WaitKind) {
    shown.push_back(m.graphics.indexedPixels());
    copyBeforeLeaving |= files.exists("KEPT.PLT");
  };
  run("h kept.plt <F2> <Esc>");
  EXPECT_FALSE(copyBeforeLeaving);
  ASSERT_TRUE(files.exists("KEPT.PLT"));
  EXPECT_EQ(files.files["KEPT.PLT"], kPlotContent);
  EXPECT_FALSE(files.exists(kPlotFile));
  EXPECT_EQ(files.files.size(), 1u);
  EXPECT_EQ(machine.graphics.indexedPixels(), graph);
  EXPECT_EQ(frontend.bells, 0);
  EXPECT_EQ(frontend.buzzes, 0);
}

TEST_F(GrafkeepTest, HplotPopupShowsTheNameBoxAndTheTypedName) {
  run("H ab <F2> <Esc>");
  // Waits: H, then in the field a, b, F2, then Esc.
  ASSERT_EQ(shown.size(), 5u);
  const PixelRect box = graphKeepLayout(2).nameBox;
  GraphicsAdapter reference;
  reference.setMode(2);
  reference.setColours(machine.graphics.foreground(), machine.graphics.background());
  const auto lines = nameBoxUtf8(" Hplot filename ");
  for (size_t i = 0; i < lines.size(); ++i)
    reference.printAt(kNameBoxRow + static_cast<int>(i), kNameBoxCol, utf8ToCp437(lines[i]));
  reference.printAt(13, 35, "AB");
  const int w = machine.graphics.width();
  int mismatches = 0;
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x)
      mismatches += shown[3][static_cast<size_t>(y * w + x)] != reference.pixel(x, y);
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(differsOnlyInside(shown[3], graph, w, box));
  EXPECT_EQ(shown[4], graph);
  EXPECT_TRUE(files.exists("AB"));
}

TEST_F(GrafkeepTest, HplotTwiceKeepsOnlyTheSecondName) {
  run("H first.plt <F2> H second.plt <F2> <Esc>");
  EXPECT_FALSE(files.exists("FIRST.PLT"));
  EXPECT_TRUE(files.exists("SECOND.PLT"));
  EXPECT_FALSE(files.exists(kPlotFile));
  EXPECT_EQ(files.files.size(), 1u);
}

// The plot file is copied line by line: the last line gets its line end.
TEST_F(GrafkeepTest, HplotCopyIsLineByLine) {
  files.files[kPlotFile] = "Landscape,linear, 0 , 4 , 2 ,linear, 0 , 3 , 1 \r\nT\r\n\r\nlast";
  run("H copy <F2> <Esc>");
  EXPECT_EQ(files.files["COPY"], "Landscape,linear, 0 , 4 , 2 ,linear, 0 , 3 , 1 \r\nT\r\n\r\nlast\r\n");
}

// An empty name (F2 on the blank field, or F1, which keeps its 14 blanks)
// chooses nothing: the popup goes, the bell, and a name chosen before stays.
TEST_F(GrafkeepTest, HplotWithoutANameChangesNothing) {
  struct Case {
    const char* script;
    const char* kept;  // "" for no copy
  };
  for (const Case& c :
       {Case{"H <F2> <Esc>", ""}, Case{"H <F1> <Esc>", ""}, Case{"H <Space> <Space> <F2> <Esc>", ""},
        Case{"H first <F2> H <F2> <Esc>", "FIRST"}}) {
    SCOPED_TRACE(c.script);
    files.files = {{kPlotFile, kPlotContent}};
    frontend.bells = 0;
    shown.clear();
    run(c.script);
    EXPECT_EQ(frontend.bells, 1);
    EXPECT_EQ(shown.back(), graph);
    EXPECT_FALSE(files.exists(kPlotFile));
    EXPECT_EQ(files.files.size(), std::string(c.kept).empty() ? 0u : 1u);
    if (!std::string(c.kept).empty()) {
      EXPECT_EQ(files.files[c.kept], kPlotContent);
    }
  }
}

// A copy that cannot be written ends no session: the name and the report
// over the graph until Enter (other keys ring), then the plot file goes.
TEST_F(GrafkeepTest, HplotCopyThatCannotBeWrittenIsReportedOverTheGraph) {
  struct Case {
    const char* script;
    std::optional<int16_t> folderError;
    std::string report;
  };
  const Case cases[] = {
      {"H a/b <F2> <Esc> x <Enter>", std::nullopt, "A/B not written"},
      {"H kept <F2> <Esc> x <Enter>", err::kPermissionDenied, "KEPT not written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    files.files = {{kPlotFile, kPlotContent}};
    files.folderWriteError = c.folderError;
    frontend.bells = 0;
    shown.clear();
    run(c.script);
    EXPECT_EQ(frontend.remaining(), 0u);
    EXPECT_EQ(frontend.bells, 1);
    EXPECT_TRUE(files.files.empty());
    // The popup at the last two waits, in the help box's place; the graph after it.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_TRUE(differsOnlyInside(shown[shown.size() - 1], graph, machine.graphics.width(),
                                  graphKeepLayout(2).helpBox));
    EXPECT_EQ(machine.graphics.indexedPixels(), graph);
    const std::string code = c.folderError ? "70" : "64";
    const auto lines =
        copyFailureLines(c.report.substr(0, c.report.find(' ')), "error # " + code + "  at line # 5603 ");
    EXPECT_EQ(lines[1], "\xBA " + c.report + std::string(39 - 1 - c.report.size(), ' ') + "\xBA");
    GraphicsAdapter reference;
    reference.setMode(2);
    reference.setColours(machine.graphics.foreground(), machine.graphics.background());
    for (size_t i = 0; i < lines.size(); ++i)
      reference.printAt(kHelpBoxRow + static_cast<int>(i), kHelpBoxCol, lines[i]);
    const PixelRect box = graphKeepLayout(2).helpBox;
    const int w = machine.graphics.width();
    int mismatches = 0;
    for (int y = box.y0; y < box.y0 + 6 * 8; ++y)
      for (int x = box.x0; x <= box.x1; ++x)
        mismatches += shown.back()[static_cast<size_t>(y * w + x)] != reference.pixel(x, y);
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(GraphKeepTexts, CopyFailureLines) {
  const auto lines = copyFailureLines("KEPT.PLT", "error # 70  at line # 5603 ");
  const char* const expected[] = {
      "╔═══════════════════════════════════════╗", "║ KEPT.PLT not written                  ║",
      "║ error # 70  at line # 5603            ║", "╟───────────────────────────────────────╢",
      "║    press ◄─┘ to continue ...          ║", "╚═══════════════════════════════════════╝",
  };
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], utf8ToCp437(expected[i])) << i;
}

TEST_F(GrafkeepTest, MissingPlotFileOnLeavingGoesToTheErrorTrap) {
  struct Case {
    const char* script;
    int32_t location;
  };
  for (const Case& c :
       {Case{"<Esc>", loc::kPlotFileDelete}, Case{"H kept <F2> <Esc>", loc::kPlotCopyRead}}) {
    SCOPED_TRACE(c.script);
    files.files.clear();
    EXPECT_TRUE(raisesProgramError([&] { run(c.script); }, err::kFileNotFound, c.location));
  }
}

// A stop signal at any wait of the graph (the key loop, a popup, the report
// of a copy on leaving) unwinds with the plot file deleted.
TEST_F(GrafkeepTest, StopSignalLeavesNoPlotFile) {
  struct Case {
    const char* script;
    int stopAtWait;
  };
  for (const Case& c :
       {Case{"<Esc>", 1}, Case{"<F4> <Enter> <Esc>", 2}, Case{"H kept <F2> <Esc> <Enter>", 8}}) {
    SCOPED_TRACE(c.script);
    files.files = {{kPlotFile, kPlotContent}};
    files.folderWriteError = err::kPermissionDenied;
    frontend.queue.clear();
    int waits = 0;
    frontend.onWait = [&](Machine&, WaitKind) {
      if (++waits == c.stopAtWait) throw StopRequested(SIGTERM);
    };
    EXPECT_THROW(run(c.script), StopRequested);
    EXPECT_EQ(waits, c.stopAtWait);
    EXPECT_TRUE(files.files.empty());
  }
}

// ---- B: the screen-save file -------------------------------------------------

TEST_F(GrafkeepTest, BsaveWritesHeaderAndDisplayMemoryWithoutThePopup) {
  struct Case {
    int16_t mode;
    std::string header;
    size_t length;
  };
  const Case cases[] = {
      {2, std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7), 16384},
      {3, std::string("\xFD\x00\xB0\x00\x00\x00\x80", 7), 32768},
      {9, std::string("\xFD\x00\xA0\x00\x00\x00\x80", 7), 32768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    files.files = {{kPlotFile, kPlotContent}};
    shown.clear();
    showGraph(c.mode);
    const std::vector<uint8_t> memory = machine.graphics.displayMemory();
    run("b screen.bsv <F2> <Esc>", AutoPrint::None, c.mode);
    ASSERT_TRUE(files.exists("SCREEN.BSV"));
    const std::string& saved = files.files["SCREEN.BSV"];
    ASSERT_EQ(saved.size(), 7 + c.length);
    EXPECT_EQ(saved.substr(0, 7), c.header);
    EXPECT_EQ(saved.substr(7), std::string(memory.begin(), memory.end()));
    // The popup was shown while the name was typed, and is gone.
    EXPECT_TRUE(
        differsOnlyInside(shown[1], graph, machine.graphics.width(), graphKeepLayout(c.mode).nameBox));
    EXPECT_EQ(machine.graphics.indexedPixels(), graph);
    EXPECT_FALSE(files.exists(kPlotFile));
  }
}

TEST_F(GrafkeepTest, BsaveShowsItsTitle) {
  run("B x <F2> <Esc>");
  const PixelRect box = graphKeepLayout(2).nameBox;
  GraphicsAdapter reference;
  reference.setMode(2);
  reference.setColours(machine.graphics.foreground(), machine.graphics.background());
  reference.printAt(kNameBoxRow + 1, kNameBoxCol, utf8ToCp437("║ Bsave filename ║"));
  const int w = machine.graphics.width();
  int mismatches = 0;
  for (int y = box.y0 + 8; y <= box.y0 + 15; ++y)
    for (int x = box.x0; x <= box.x1; ++x)
      mismatches += shown[1][static_cast<size_t>(y * w + x)] != reference.pixel(x, y);
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(files.exists("X"));
}

// No name, no file: the bell and the graph as it was. A name the file system
// refuses still goes to the error trap.
TEST_F(GrafkeepTest, BsaveWithoutANameWritesNothing) {
  for (const char* script : {"B <F2> <Esc>", "B <F1> <Esc>", "B <Space> <F2> <Esc>"}) {
    SCOPED_TRACE(script);
    files.files = {{kPlotFile, kPlotContent}};
    frontend.bells = 0;
    shown.clear();
    run(script);
    EXPECT_EQ(frontend.bells, 1);
    EXPECT_EQ(shown.back(), graph);
    EXPECT_TRUE(files.files.empty());
  }
}

// B writes the screen-save file and the PNG image of the graph beside it.
TEST_F(GrafkeepTest, BsaveAlsoWritesThePngImageOfTheGraph) {
  run("B SHOT <F2> <Esc>");
  ASSERT_TRUE(files.exists("SHOT"));
  ASSERT_TRUE(files.exists("SHOT.png"));
  EXPECT_EQ(files.files["SHOT.png"], encodePng(machine.graphics));
  EXPECT_EQ(files.files["SHOT.png"].substr(1, 3), "PNG");
  EXPECT_EQ(frontend.statuses, std::vector<std::string>{"SHOT and SHOT.png saved"});
}

// Nothing a name refers to is replaced without a Y; a name that names no
// file of the folder, and a file that cannot be written, are reported over
// the graph with the reason, and the graph stays for the next key. The
// files afterwards (the plot file gone in every case), the popup's name
// line and the status messages.
TEST_F(GrafkeepTest, BsaveAndHplotAskBeforeReplacingAndReportFailures) {
  struct Case {
    const char* script;
    std::map<std::string, std::string> before;  // besides the plot file
    std::map<std::string, int> writeErrno;
    std::vector<std::string> after;  // names; "=NAME": unchanged from before
    std::vector<std::string> statuses;
    const char* popupLine;  // second line of the last popup, "" for none
  };
  const Case cases[] = {
      {"B ../x <F2> <Enter> <Esc>", {}, {}, {}, {}, "../X not written"},
      {"B . <F2> <Enter> <Esc>", {}, {}, {}, {}, ". not written"},
      {"B / <F2> <Enter> <Esc>", {}, {}, {}, {}, "/ not written"},
      {"B a/b <F2> <Enter> <Esc>", {}, {}, {}, {}, "A/B not written"},
      {"B SHOT <F2> <Enter> <Esc>", {}, {{"SHOT", EACCES}}, {}, {}, "SHOT not written"},
      {"B SHOT <F2> <Enter> <Esc>",
       {},
       {{"SHOT.png", ENOSPC}},
       {"SHOT"},
       {"SHOT saved"},
       "SHOT.png not written"},
      {"B DATA <F2> N <Esc>", {{"DATA", "1\r\n"}}, {}, {"=DATA"}, {"DATA not saved"}, "DATA exists."},
      {"B DATA <F2> x <Esc> <Esc>", {{"DATA", "1\r\n"}}, {}, {"=DATA"}, {"DATA not saved"}, "DATA exists."},
      {"B DATA <F2> y <Esc>",
       {{"DATA", "1\r\n"}},
       {},
       {"DATA", "DATA.png"},
       {"DATA and DATA.png saved"},
       "DATA exists."},
      {"B DATA <F2> Y N <Esc>",
       {{"DATA", "1\r\n"}, {"DATA.png", "old"}},
       {},
       {"=DATA", "=DATA.png"},
       {"DATA not saved"},
       "DATA.png exists."},
      {"H DATA <F2> N <Esc>",
       {{"DATA", "1\r\n"}},
       {},
       {"=DATA"},
       {"plot file not to be kept as DATA"},
       "DATA exists."},
      {"H DATA <F2> Y <Esc>",
       {{"DATA", "1\r\n"}},
       {},
       {"DATA"},
       {"plot file to be kept as DATA on leaving the graph", "plot file kept as DATA"},
       "DATA exists."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    files.files = {{kPlotFile, kPlotContent}};
    for (const auto& [name, content] : c.before) files.files[name] = content;
    files.writeErrnoByName = c.writeErrno;
    frontend.statuses.clear();
    frontend.bells = 0;
    shown.clear();
    run(c.script);
    EXPECT_EQ(frontend.remaining(), 0u);
    EXPECT_EQ(machine.graphics.indexedPixels(), graph);
    std::vector<std::string> names;
    for (const auto& [name, content] : files.files) names.push_back(name);
    std::vector<std::string> expected;
    for (std::string name : c.after) {
      const bool unchanged = name.front() == '=';
      if (unchanged) name.erase(0, 1);
      expected.push_back(name);
      if (unchanged) {
        EXPECT_EQ(files.files[name], c.before.at(name)) << name;
      } else if (name.rfind("DATA", 0) == 0 && c.script[0] == 'H') {
        EXPECT_EQ(files.files[name], kPlotContent);
      }
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(frontend.statuses, c.statuses);
    // The popup in the help box's place, drawn from its own lines.
    if (std::string(c.popupLine).empty()) continue;
    GraphicsAdapter reference;
    reference.setMode(2);
    reference.setColours(machine.graphics.foreground(), machine.graphics.background());
    reference.printAt(
        kHelpBoxRow + 1, kHelpBoxCol,
        "\xBA " + std::string(c.popupLine) + std::string(38 - std::strlen(c.popupLine), ' ') + "\xBA");
    const PixelRect box = graphKeepLayout(2).helpBox;
    const int w = machine.graphics.width();
    bool seen = false;
    for (const auto& screen : shown) {
      int mismatches = 0;
      for (int y = box.y0 + 8; y < box.y0 + 16; ++y)
        for (int x = box.x0; x <= box.x1; ++x)
          mismatches += screen[static_cast<size_t>(y * w + x)] != reference.pixel(x, y);
      seen = seen || mismatches == 0;
    }
    EXPECT_TRUE(seen) << c.popupLine;
  }
}

TEST(GraphKeepTexts, ReplaceQuestionAndFailureWithReason) {
  const auto question = replaceQuestionLines("BEARINGS.DAT");
  const char* const asked[] = {
      "╔═══════════════════════════════════════╗",
      "║ BEARINGS.DAT exists.                  ║",
      "║ Replace it? (Y/N)                     ║",
      "╚═══════════════════════════════════════╝",
  };
  ASSERT_EQ(question.size(), 4u);
  for (size_t i = 0; i < question.size(); ++i) EXPECT_EQ(question[i], utf8ToCp437(asked[i])) << i;
  const auto failure =
      copyFailureLines("SHOT.png", "error # 61  at line # 5604 ", "No space left on device");
  ASSERT_EQ(failure.size(), 7u);
  EXPECT_EQ(failure[3], utf8ToCp437("║ No space left on device               ║"));
}

// ---- plotter -----------------------------------------------------------------

TEST_F(GrafkeepTest, AltKeysPlotOnTheirLayoutAndTheLoopGoesOn) {
  struct Case {
    const char* key;
    std::string firstLine;
  };
  const Case cases[] = {
      {"<A-W>", "IP460,730,9540,6826;IW460,730,9540,6826;SC0,9,0,6;\r"},
      {"<A-T>", "IP460,1238,4492,7334;IW460,1238,4492,7334;SC0,4,0,6;\r"},
      {"<A-B>", "IP5508,1238,9540,7334;IW5508,1238,9540,7334;SC0,4,0,6;\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    files.files = {{kPlotFile, kPlotContent}};
    serial.data.clear();
    serial.opens = 0;
    shown.clear();
    run(std::string(c.key) + " <Esc>");
    EXPECT_EQ(serial.opens, 1);
    EXPECT_FALSE(serial.isOpen);
    EXPECT_EQ(serial.data.substr(0, c.firstLine.size()), c.firstLine);
    ASSERT_GE(serial.data.size(), kClosingLine.size());
    EXPECT_EQ(serial.data.substr(serial.data.size() - kClosingLine.size()), kClosingLine);
    EXPECT_EQ(shown.size(), 2u);  // waited again after the plot
    EXPECT_EQ(machine.graphics.indexedPixels(), graph);
    EXPECT_FALSE(files.exists(kPlotFile));
  }
}

// The plot file may be read for several plots; the drawing mode of the last
// records stays in the plotter state for the next plot.
TEST_F(GrafkeepTest, PlotsCanRepeatAndKeepTheDrawingMode) {
  run("<A-W> <A-T> <Esc>");
  EXPECT_EQ(serial.opens, 2);
  EXPECT_TRUE(plotterState.lineSet);
}

// A plot stopped by a check (here a symbol code out of range) leaves the
// graph as it is, and the loop waits for the next key.
TEST_F(GrafkeepTest, StoppedPlotLeavesTheGraphAndTheLoopGoesOn) {
  files.files[kPlotFile] =
      plotFileText({"Landscape,linear, 0 , 4 , 2 ,linear, 0 , 3 , 1 ", "", "-10000,9"});
  run("<A-W> <Esc>");
  EXPECT_EQ(serial.opens, 1);
  EXPECT_EQ(serial.data.find(kClosingLine), std::string::npos);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(machine.graphics.indexedPixels(), graph);
  EXPECT_EQ(frontend.bells, 0);
  EXPECT_FALSE(files.exists(kPlotFile));
}

// The status line: the hint of the keys when the graph comes and whenever a
// key rings, and what each key wrote.
TEST_F(GrafkeepTest, StatusLineSaysWhatEachKeyWrote) {
  struct Case {
    const char* script;
    std::vector<std::string> statuses;
    size_t hints;
  };
  const std::string stopped =
      plotFileText({"Landscape,linear, 0 , 4 , 2 ,linear, 0 , 3 , 1 ", "", "-10000,9"});
  const Case cases[] = {
      {"<Esc>", {}, 1},
      {"A <F3> <Esc>", {}, 3},
      {"<A-W> <A-B> <Esc>", {"plot001.hpgl written", "plot001.hpgl written"}, 1},
      {"B SHOT1 <F2> <Esc>", {"SHOT1 and SHOT1.png saved"}, 1},
      {"H KEEP1 <F2> <Esc>",
       {"plot file to be kept as KEEP1 on leaving the graph", "plot file kept as KEEP1"},
       1},
      {"T <F4> <Enter> <Esc>", {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    files.files = {{kPlotFile, kPlotContent}};
    serial.report = "plot001.hpgl written";
    frontend.statuses.clear();
    frontend.hints.clear();
    run(c.script);
    EXPECT_EQ(frontend.statuses, c.statuses);
    EXPECT_EQ(frontend.hints.size(), c.hints);
    for (const auto& hint : frontend.hints) EXPECT_EQ(hint, kGraphKeysHint);
  }
  // A stopped plot: the plotter routine's message, then where the part went.
  files.files = {{kPlotFile, stopped}};
  frontend.statuses.clear();
  run("<A-W> <Esc>");
  EXPECT_EQ(frontend.statuses,
            std::vector<std::string>{
                "plot stopped: Error in point set parameter, value is  9; plot001.hpgl written"});
}

}  // namespace
}  // namespace velmora
