/*
 * Writes small plots to PDF files in a temporary directory and looks for expected pieces in their
 * bytes. The fixture builds one page of two strokes, which serves as the single plot and as both
 * halves of the sheet.
 */
#include "platform/plot_page_pdf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, and a file that cannot be opened gives an empty text.
std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PlotPagePdf : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("velmora-pdf-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    page_.strokes.push_back({1, PlotWindow{}, {{460, 730}, {9540, 6826}}});
    // Both points are the same, so the writers also meet a stroke without length.
    page_.strokes.push_back({2, PlotWindow{}, {{5000, 5000}, {5000, 5000}}});
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  PlotPage page_;
};

// One page of the sheet's size in points (72 to the inch): 792 by 612 for
// the landscape page, 612 by 792 for the upright sheet of two halves.
TEST_F(PlotPagePdf, LandscapePageAndUprightSheet) {
  const fs::path plot = dir_ / "plot001.pdf", sheet = dir_ / "sheet001.pdf";
  ASSERT_TRUE(writePlotPagePdf(page_, defaultPenTable(), plot.string(), "plot001"));
  ASSERT_TRUE(writeSheetPdf(page_, page_, defaultPenTable(), sheet.string(), "plot001 + plot002"));
  const std::string a = fileText(plot), b = fileText(sheet);
  EXPECT_EQ(a.rfind("%PDF-", 0), 0u);
  // The blanks are part of the match, so a writer that spaces its output differently fails here.
  EXPECT_NE(a.find("/MediaBox [ 0 0 792 612 ]"), std::string::npos);
  EXPECT_NE(a.find("/Title (plot001)"), std::string::npos);
  EXPECT_EQ(b.rfind("%PDF-", 0), 0u);
  EXPECT_NE(b.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
  EXPECT_NE(b.find("/Title (plot001 + plot002)"), std::string::npos);
  EXPECT_EQ(a.find("/Count 1"), a.rfind("/Count 1"));
}

TEST_F(PlotPagePdf, UnwritablePathIsAFailure) {
  // The directory "missing" is never created, so the file cannot be opened and the writer must
  // answer false.
  EXPECT_FALSE(writePlotPagePdf(page_, defaultPenTable(), (dir_ / "missing" / "p.pdf").string(), "p"));
  EXPECT_FALSE(writeSheetPdf(page_, page_, defaultPenTable(), (dir_ / "missing" / "s.pdf").string(), "s"));
}

}  // namespace
}  // namespace velmora
