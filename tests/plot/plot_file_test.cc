#include "plot/plot_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "platform/program_error.h"
#include "plot/hp7475a.h"
#include "plot/plot_driver_fixture.h"
#include "support/program_errors.h"
#include "support/test_devices.h"

namespace velmora {
namespace {

// --------------------------------------------------------------- records

struct RecordCase {
  float x, y;
  const char* xText;  // general form of x
  const char* yText;  // general form of y
  size_t yColumn;     // where y starts
};

// x takes the general form and blanks up to column 14, y starts in column 15;
// an x of 14 characters (the exponent form with seven digits) pushes y to the
// next zone, column 29.
constexpr RecordCase kRecordCases[] = {
    {2.0f, 1.0f, " 2 ", " 1 ", 15},
    {10.0f, -1.128f, " 10 ", "-1.128 ", 15},
    {-0.5f, 0.25f, "-.5 ", " .25 ", 15},
    {123.4567f, -0.001f, " 123.4567 ", "-.001 ", 15},
    {-1234567.0f, 3.0f, "-1234567 ", " 3 ", 15},
    {1e8f, 1.0f, " 1E+08 ", " 1 ", 15},
    {1.2345678e8f, 1.0f, " 1.234568E+08 ", " 1 ", 29},
    {-1.2345678e-5f, 2.0f, "-1.234568E-05 ", " 2 ", 29},
};

TEST(PointRecord, YStartsAtTheNextPrintZone) {
  for (const auto& c : kRecordCases) {
    std::string expected = c.xText;
    expected.resize(c.yColumn - 1, ' ');
    expected += c.yText;
    SCOPED_TRACE(expected);
    EXPECT_EQ(pointRecordText(c.x, c.y), expected);
  }
}

// ------------------------------------------------------------ the writer

TEST(PlotFile, HeaderFromTheScreenPlotterState) {
  struct Case {
    float p[13];  // plotParams 1..12 at index 1..12
    const char* header;
  };
  // Axis units are scaled values times the factors (9 for x, 11 for y).
  const Case cases[] = {
      {{0, 80, 600, 317, 10, 0, 8, -4, 2, 1, 1, 1, 1}, "Landscape,linear, 0 , 8 , 1 ,linear,-4 , 2 , 1 "},
      {{0, 80, 600, 317, 10, 1, 5, 0, 1, 10, .5f, .1f, .2f},
       "Landscape,linear, 10 , 50 , 5 ,linear, 0 , .1 , .02 "},
      {{0, 80, 600, 317, 10, 1, 5, 1, 5, 100, .5f, 1000, 1},
       "Landscape,linear, 100 , 500 , 50 ,linear, 1000 , 5000 , 1000 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    PlotParams p;
    for (int k = 1; k <= 12; ++k) p(k) = c.p[k];
    PlotFile file;
    file.header(axisBox(p));
    EXPECT_EQ(file.text(), std::string(c.header) + "\r\n");
  }
}

TEST(PlotFile, LinesRecordsAndControlRecordsEndInCrLf) {
  PlotFile file;
  file.line("DEMO Data");
  file.control(kDataSymbol);
  file.point(2, 1);
  file.control(kCommandLine);
  file.line("SP2;");
  file.control(kSolidLine);
  file.control(kDashedLine);
  file.line("");
  EXPECT_EQ(file.text(),
            "DEMO Data\r\n-10000,1\r\n 2             1 \r\n-10000,0\r\nSP2;\r\n"
            "-10000,-1\r\n-10000,-2\r\n\r\n");
}

// A number repeated in its column is written from its kept text: the same
// bytes as record by record, also where 0 follows -0 or a value its
// neighbour in the other column.
TEST(PlotFile, RepeatedNumbersWriteTheSameRecords) {
  const std::pair<float, float> points[] = {{2, 1},
                                            {2, 1},
                                            {2, .5f},
                                            {3, .5f},
                                            {-0.0f, 0},
                                            {0, -0.0f},
                                            {0, 0},
                                            {1.2345678e8f, 3},
                                            {1.2345678e8f, 1.2345678e8f},
                                            {3, 3},
                                            {3, 2}};
  PlotFile file;
  std::string expected;
  for (const auto& [x, y] : points) {
    file.point(x, y);
    expected += pointRecordText(x, y) + "\r\n";
  }
  EXPECT_EQ(file.text(), expected);
}

// The plotter driver reads a record with an x below the header's minimum as
// a control record. A point a hair left of the x axis (a first failure just
// below 1 on a logarithmic plot, whose axis scaling rounds the minimum up to
// 0) is written at the minimum; control records of an axis starting at or
// below -10000 go below it by at least a factor of ten.
TEST(PlotFile, PointsAndControlRecordsStayApart) {
  struct Case {
    const char* name;
    AxisBox box;
    std::pair<float, float> points[2];
    const char* control;  // the control record written
    float writtenX[2];    // the x of each point record
  };
  const Case cases[] = {
      {"point left of the axis",
       {0, 8, 1, -10, 2, 2},
       {{-0.0010005f, -8.363059f}, {2, -3}},
       "-10000,1",
       {0, 2}},
      {"axis at -10000",
       {-10000, 0, 2000, 0, 1, .2f},
       {{-9000, .5f}, {-10001, .5f}},
       "-1000000,1",
       {-9000, -10000}},
      {"axis below -10000",
       {-20000, 0, 5000, 0, 1, .2f},
       {{-9000, .5f}, {-20001, .5f}},
       "-1000000,1",
       {-9000, -20000}},
      {"axis at -1E+06",
       {-1e6f, 0, 2e5f, 0, 1, .2f},
       {{-9000, .5f}, {-1000001, .5f}},
       "-1E+08,1",
       {-9000, -1e6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotFile file;
    file.header(c.box);
    file.control(kDataSymbol);
    std::string expected = std::string(c.control) + "\r\n";
    for (int k = 0; k < 2; ++k) {
      file.point(c.points[k].first, c.points[k].second);
      expected += pointRecordText(c.writtenX[k], c.points[k].second) + "\r\n";
    }
    const std::string text = file.text();
    EXPECT_EQ(text.substr(text.find("\r\n") + 2), expected);
  }
}

// The plot file goes to the instance's private folder: a file of that name
// in the current folder (another instance's) is neither read nor replaced.
TEST(PlotFile, CloseWritesTheWholeFileInThePrivateFolder) {
  TestFileSystem files;
  files.files["erase-me.plt"] = "another instance's graph\r\n";
  const std::string privateName = std::string(MemoryFileSystem::kPrivatePrefix) + kPlotFileName;
  files.files[privateName] = "an earlier graph\r\n";
  PlotFile file;
  EXPECT_EQ(file.name(), "erase-me.plt");
  file.line("DEMO Data");
  file.close(files);
  EXPECT_EQ(file.name(), privateName);
  EXPECT_EQ(files.files.at(privateName), "DEMO Data\r\n");
  EXPECT_EQ(files.files.at("erase-me.plt"), "another instance's graph\r\n");
}

TEST(PlotFile, AFailedWriteGoesToTheErrorTrapWithItsLocation) {
  TestFileSystem files;
  files.writeError = err::kDiskFull;
  PlotFile file;
  file.line("DEMO Data");
  EXPECT_TRUE(raisesProgramError([&] { file.close(files); }, err::kDiskFull, loc::kPlotFileWrite));
}

// A current folder that cannot take files still shows its graphs: the plot
// file is in the private temporary folder; when that fails too, the
// current folder's error goes to the trap.
TEST(PlotFile, AFolderThatCannotTakeItSendsItToThePrivateFolder) {
  TestFileSystem files;
  files.folderWriteError = err::kPermissionDenied;
  PlotFile file;
  file.line("DEMO Data");
  file.close(files);
  const std::string privateName = std::string(MemoryFileSystem::kPrivatePrefix) + kPlotFileName;
  EXPECT_EQ(file.name(), privateName);
  EXPECT_EQ(files.files.size(), 1u);
  EXPECT_EQ(files.files[privateName], "DEMO Data\r\n");

  TestFileSystem full;
  full.writeError = err::kDiskFull;
  PlotFile other;
  EXPECT_TRUE(raisesProgramError([&] { other.close(full); }, err::kDiskFull, loc::kPlotFileWrite));
  EXPECT_EQ(other.name(), kPlotFileName);
}

TEST(AxisBox, RangeChecksIncludeTheEdges) {
  PlotParams p;
  const float values[] = {0, 80, 600, 317, 10, 1, 5, -1.5f, 1.5f, 10, .5f, 1, .5f};
  for (int k = 1; k <= 12; ++k) p(k) = values[k];
  const AxisBox box = axisBox(p);
  EXPECT_TRUE(box.containsX(10));
  EXPECT_TRUE(box.containsX(50));
  EXPECT_FALSE(box.containsX(9.99f));
  EXPECT_FALSE(box.containsX(50.01f));
  EXPECT_TRUE(box.containsY(-1.5f));
  EXPECT_FALSE(box.containsY(1.51f));
}

// A file built by the writer is read back by the plotter driver: the header,
// the four text lines, the records in the print-zone layout.
TEST(PlotFile, ThePlotterDriverReadsItBack) {
  PlotFile file;
  PlotParams p;
  const float values[] = {0, 80, 600, 317, 10, 0, 8, -4, 2, 1, 1, 1, 1};
  for (int k = 1; k <= 12; ++k) p(k) = values[k];
  file.header(axisBox(p));
  file.line("DEMO Data");
  file.line("mu = 4.00  sigma = 1.00  ");
  file.line("x");
  file.line("Normal Scale");
  file.control(kDataSymbol);
  file.point(1, -1);
  file.point(7.5f, 1.5f);
  file.control(kSolidLine);
  file.point(0, -4);
  file.point(8, 2);
  TestFileSystem files;
  file.close(files);

  MemorySerialPort port;
  PlotterState plotter;
  std::string message = "left over";
  HP7475A(kWholePage, file.name(), message, files, port, plotter);
  EXPECT_EQ(message, "");
  EXPECT_NE(port.data.find("PA"), std::string::npos);
}

// Read back, an axis from -20000 (pre-ranked values may start there) keeps
// its control records and its points apart: two symbols, one of them moved
// onto the axis minimum, then a line of two points, and the plot completes.
TEST(PlotFile, ThePlotterDriverTellsPointsFromControlRecordsBelowMinus10000) {
  PlotFile file;
  file.header(AxisBox{-20000, 0, 5000, 0, 1, .2f});
  file.line("");  // no frame, texts or axes: the records at once
  file.control(kDataSymbol);
  file.point(-15000, .5f);
  file.point(-20001, .5f);
  file.control(kSolidLine);
  file.point(-10000, .2f);
  file.point(0, .8f);
  TestFileSystem files;
  file.close(files);

  MemorySerialPort port;
  PlotterState plotter;
  std::string message = "left over";
  HP7475A(kWholePage, file.name(), message, files, port, plotter);
  EXPECT_EQ(message, "");
  // Page x runs from .9 at -20000 to 8.67 at 0; y from 1.2 at 0 to 5.92 at 1.
  EXPECT_NE(port.data.find("\rLT;\rPU;PA 2.843, 3.56;CI.030,30;\rPU;PA .9, 3.56;CI.030,30;\r"),
            std::string::npos);
  EXPECT_NE(port.data.find("\rPU;PA 4.785, 2.144;PD;\rPA 8.67, 4.976;\rPU;IN;PA10250,7600;SP0;\r"),
            std::string::npos);
}

}  // namespace
}  // namespace velmora
