// End-to-end: a Weibull sample whose first failure lies just below 1, whose
// ln x falls a hair left of the probability plot's x axis (the axis scaling
// rounds its minimum up to 0). The plotter's page must still hold every
// point and end as a complete plot: the plot file may never let the driver
// take that point for a control record (at n = 500 its y, about -6.6,
// rounds to the text-record code; at n = 3000, about -8.4, to no code at all,
// which stopped the page after its axes).
#include <gtest/gtest.h>

#include <string>

#include "support/e2e.h"

namespace velmora {
namespace {

// Lines of an instruction stream (each ends in a carriage return) that are
// exactly `line` or start with it.
int linesStartingWith(const std::string& stream, const std::string& start) {
  int count = 0;
  size_t at = 0;
  while (at < stream.size()) {
    size_t end = stream.find('\r', at);
    if (end == std::string::npos) end = stream.size();
    if (stream.compare(at, start.size(), start) == 0) ++count;
    at = end + 1;
  }
  return count;
}

TEST(PlotFileE2E, AFailureJustBelowOneIsAPointOnThePage) {
  for (int n : {500, 3000}) {
    SCOPED_TRACE("n = " + std::to_string(n));
    e2e::Folder folder;
    std::string data = "0.999\r\n";
    // Failures spread over 2 .. 901.9, in no order.
    for (int i = 1; i < n; ++i) data += std::to_string(2.0 + (i * 7919 % 9000) / 10.0) + "\r\n";
    folder.write("EDGE.DAT", data);
    const std::string keys =
        "<Enter> <Enter>\n101 <Enter>\nW <Tab> 90 <Tab> 10 <F2>\n0 <Enter>\n<Enter>\n"
        "<A-W> <Esc>\n<A-W> <Esc>\n0 <Enter>\n";
    const e2e::Run run = e2e::runProgram(folder, keys);
    ASSERT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.log.find("plot stopped"), std::string::npos);
    const std::string probability = folder.read("plot001.hpgl");
    const std::string closing = "PU;IN;PA10250,7600;SP0;";
    EXPECT_EQ(linesStartingWith(probability, closing), 1);
    EXPECT_EQ(linesStartingWith(folder.read("plot002.hpgl"), closing), 1);
    // Every failure marked with the data symbol (a small circle), the first
    // on the frame's left edge (page x .9), and no text label but the
    // plot's own four.
    int symbols = 0;
    for (size_t at = probability.find("CI.030,30;"); at != std::string::npos;
         at = probability.find("CI.030,30;", at + 1))
      ++symbols;
    EXPECT_EQ(symbols, n);
    EXPECT_EQ(linesStartingWith(probability, "PU;PA .9,"), 1);
    EXPECT_EQ(linesStartingWith(probability, "CP.33,-.25;LB"), 0);
  }
}

}  // namespace
}  // namespace velmora
