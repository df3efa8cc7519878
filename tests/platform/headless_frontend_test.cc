#include "platform/headless_frontend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/test_machine.h"

namespace velmora {
namespace {

TEST(KeyScript, TokensNamedKeysAndComments) {
  const auto keys = parseKeyScript(
      "<Enter>  2 <Enter>   # file menu\n"
      "W<Tab>90 <Lt> <A-W> <PrtSc> <C-End> <S-Tab> <Space>");
  std::vector<PcKey> expected = {keys::kEnter,
                                 keys::ascii('2'),
                                 keys::kEnter,
                                 keys::ascii('W'),
                                 keys::kTab,
                                 keys::ascii('9'),
                                 keys::ascii('0'),
                                 keys::ascii('<'),
                                 keys::extended(17),
                                 PcKey{},
                                 keys::extended(117),
                                 keys::extended(15),
                                 keys::ascii(' ')};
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

}  // namespace
}  // namespace velmora
