#include "frontend/headless_frontend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/png_writer.h"
#include "support/test_machine.h"

namespace velmora {
namespace {

TEST(KeyScript, TokensNamedKeysAndComments) {
  const auto keys = parseKeyScript(
      "<Enter>  2 <Enter>   # file menu\n"
      "W<Tab>90 <Lt> <A-W> <PrtSc> <C-End> <S-Tab> <Space>");
  std::vector<PcKey> expected = {
      keys::kEnter,        keys::ascii('2'),   keys::kEnter,     keys::ascii('W'),   keys::kTab,
      keys::ascii('9'),    keys::ascii('0'),   keys::ascii('<'), keys::extended(17), PcKey{},
      keys::extended(117), keys::extended(15), keys::ascii(' ')};
  ASSERT_EQ(keys.size(), expected.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].key, expected[i]) << i;
  EXPECT_TRUE(keys[9].printScreen);
  EXPECT_THROW(parseKeyScript("<Nope>"), std::invalid_argument);
}

TEST(HeadlessFrontend, LogsEveryWaitAndEndsWhenTheScriptIsUsedUp) {
  const std::string log = ::testing::TempDir() + "headless_log.txt";
  HeadlessFrontend frontend(parseKeyScript("a b"), log);
  MemoryFileSystem files;
  MemoryPrinter printer;
  MemorySerialPort serial;
  Machine machine(frontend, files, printer, serial);
  machine.text.print("hello \x01");
  EXPECT_EQ(machine.waitKey(WaitKind::LineStart).code, 'a');
  EXPECT_EQ(machine.waitKey(WaitKind::LineMore).code, 'b');  // same line: not logged
  machine.bell();
  machine.text.setRows(43);
  EXPECT_THROW(machine.waitKey(), ScriptExhausted);
  std::ifstream in(log);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  const std::string first = "=== screen 1 text 80x25\nhello \u263A\n\n";
  EXPECT_EQ(text.substr(0, first.size()), first);
  EXPECT_NE(text.find("--- bell\n=== screen 2 text 80x43\n"), std::string::npos);
  std::remove(log.c_str());
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Each graph snapshot holds the screen of its moment, whether it changed
// since the last one or not.
TEST(HeadlessFrontend, GraphSnapshotsFollowTheScreen) {
  const std::string log = ::testing::TempDir() + "headless_graph_log.txt";
  HeadlessFrontend frontend(parseKeyScript("a b c d"), log);
  MemoryFileSystem files;
  MemoryPrinter printer;
  MemorySerialPort serial;
  Machine machine(frontend, files, printer, serial);
  machine.graphics.setMode(9);
  machine.graphics.setColours(15, 1);
  machine.graphics.line(0, 0, 100, 50, 12);
  auto expected = [&] {
    return encodePng(machine.graphics.width(), machine.graphics.height(), machine.graphics.indexedPixels(),
                     machine.graphics.palette());
  };
  machine.waitKey();
  const std::string first = expected();
  machine.waitKey();  // nothing drawn in between
  machine.graphics.setPixel(5, 5, 14);
  machine.waitKey();
  const std::string third = expected();
  machine.graphics.setColours(15, 4);  // only the background colour changes
  machine.waitKey();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(fileBytes(log + ".1.png"), first);
  EXPECT_EQ(fileBytes(log + ".2.png"), first);
  EXPECT_EQ(fileBytes(log + ".3.png"), third);
  EXPECT_NE(third, first);
  EXPECT_EQ(fileBytes(log + ".4.png"), expected());
  EXPECT_NE(expected(), third);
  for (int n = 1; n <= 4; ++n) std::remove((log + "." + std::to_string(n) + ".png").c_str());
  std::remove(log.c_str());
}

}  // namespace
}  // namespace velmora
