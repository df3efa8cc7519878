// Every plot the bundled samples produce, in the three page layouts, read
// back by hp2xx (an independent HP-GL reader) without complaint; and the plot
// files kept with the H key hold the graph the screen shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "support/e2e.h"
#include "support/sample_passes.h"

namespace velmora {
namespace {

using e2e::Folder;
using e2e::runProgram;

using e2e::SamplePass;

std::string commandOutput(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return out;
  char buffer[4096];
  while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, got);
  return out;
}

class SamplePlots : public ::testing::TestWithParam<SamplePass> {};

TEST_P(SamplePlots, EveryLayoutReadsBackInHp2xx) {
  if (std::system("command -v hp2xx >/dev/null") != 0) GTEST_SKIP() << "hp2xx is not installed";
  const SamplePass& p = GetParam();
  Folder folder;
  e2e::copyAllSamples(folder);
  const std::string script = e2e::samplePassScript(p);
  const auto run = runProgram(folder, script);
  ASSERT_EQ(run.exitStatus, 0) << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
  EXPECT_FALSE(folder.exists("erase-me.plt"));

  // The kept copies: the header record, then the title of the data.
  for (const char* kept : {"PROB.PLT", "CDF.PLT"}) {
    const std::string text = folder.read(kept);
    EXPECT_EQ(text.rfind("Landscape,linear,", 0), 0u) << kept;
    EXPECT_NE(text.find("\r\n" + std::string(p.file)), std::string::npos) << kept;
  }

  // Six plots, each read by hp2xx with nothing ignored.
  for (int k = 1; k <= 6; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "plot%03d.hpgl", k);
    ASSERT_TRUE(folder.exists(name)) << name;
    const std::string hpgl = folder.read(name);
    EXPECT_NE(hpgl.find("PU;IN;PA10250,7600;SP0;\r"), std::string::npos)
        << name << ": the plot was stopped";
    const std::string report = commandOutput("hp2xx -m svg -f /dev/null " +
                                             e2e::shellQuote((folder.path() / name).string()) + " 2>&1");
    EXPECT_NE(report.find("HPGL command(s) ignored: 0\n"), std::string::npos) << name << "\n" << report;
    EXPECT_NE(report.find("Unexpected event(s):  0\n"), std::string::npos) << name << "\n" << report;
  }
}

INSTANTIATE_TEST_SUITE_P(Bundled, SamplePlots, ::testing::ValuesIn(e2e::kSamplePasses),
                         e2e::samplePassName);

}  // namespace
}  // namespace velmora
