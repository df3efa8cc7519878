// The manual page: it formats without a warning, and it names every option
// that the usage text names.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/serial_port.h"
#include "shell/command_line.h"
#include "support/e2e.h"

namespace velmora {
namespace {

const std::string kManual = std::string(VELMORA_SOURCE_DIR) + "/velmora.1";

// Standard output and standard error of a shell command.
std::string outputOf(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return "cannot run " + command;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

TEST(Manual, FormatsWithoutWarnings) {
  if (findOnPath("groff").empty()) GTEST_SKIP() << "groff is not installed";
  EXPECT_EQ(outputOf("groff -man -ww -z " + e2e::shellQuote(kManual)), "");
  if (!findOnPath("man").empty()) {
    EXPECT_EQ(
        outputOf("MANWIDTH=80 man --warnings -E UTF-8 -l " + e2e::shellQuote(kManual) + " >/dev/null"), "");
  }
}

TEST(Manual, NamesEveryOptionOfTheUsageText) {
  std::ifstream in(kManual);
  std::stringstream source;
  source << in.rdbuf();
  ASSERT_FALSE(source.str().empty());
  const std::string usage = usageText();
  const std::regex option("--[a-z0-9-]+");
  int options = 0;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator();
       ++it) {
    std::string roff = it->str();
    // In roff source every hyphen of an option is written \-.
    for (size_t at = 0; (at = roff.find('-', at)) != std::string::npos; at += 2) roff.insert(at, "\\");
    EXPECT_NE(source.str().find(roff), std::string::npos) << it->str();
    ++options;
  }
  EXPECT_GE(options, 9);
}

// The example of KEY SCRIPTS, taken from the page as a reader would copy it,
// runs as the page says: exit 0, both plots written, both graphs logged.
TEST(Manual, KeyScriptExampleAnalysesTheBearingsAndWritesTheirPlots) {
  std::ifstream in(kManual);
  std::stringstream source;
  source << in.rdbuf();
  const std::string page = source.str();
  const size_t section = page.find(".SH KEY SCRIPTS");
  ASSERT_NE(section, std::string::npos);
  const size_t begin = page.find(".nf\n", section);
  const size_t end = page.find(".fi\n", begin);
  ASSERT_NE(end, std::string::npos);
  std::string script = page.substr(begin + 4, end - begin - 4);
  for (size_t at = 0; (at = script.find("\\-", at)) != std::string::npos;) script.erase(at, 1);

  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  const e2e::Run run = e2e::runProgram(folder, script);
  EXPECT_EQ(run.exitStatus, 0) << folder.read(".stderr");
  for (const char* name : {"plot001.hpgl", "plot001.svg", "plot001.pdf", "plot002.hpgl", "plot002.svg",
                           "plot002.pdf", ".log.8.png", ".log.11.png"})
    EXPECT_TRUE(folder.exists(name)) << name;
  EXPECT_NE(run.log.find("--- status plot001.hpgl, plot001.svg, plot001.pdf written"), std::string::npos);
  EXPECT_TRUE(run.anyScreenHas("23  observed data")) << run.log;
}

}  // namespace
}  // namespace velmora
