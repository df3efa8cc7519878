/*
 * Checks glyph mapping, adapter identification, prompted input and screen printing against fixed
 * results. Except for the glyph mapping, the tests work on TestMachine objects of their own. The
 * input tests queue their keys with script before calling the prompt that reads them.
 */
#include "platform/machine_helpers.h"

#include <gtest/gtest.h>

#include "platform/line_input.h"
#include "support/test_machine.h"

namespace velmora {
namespace {

TEST(MachineHelpers, MapLowGlyphs) {
  std::string text = "\x7F\x80\xA2\xA3";
  mapLowGlyphs(text);
  // 0x80 and 0xA2 drop by 0x80 while their outer neighbours 0x7F and 0xA3 stay; the length 4 keeps
  // the string from ending at the zero byte.
  EXPECT_EQ(text, std::string("\x7F\x00\x22\xA3", 4));
  std::string empty;
  mapLowGlyphs(empty);
  EXPECT_TRUE(empty.empty());
}

TEST(MachineHelpers, IdentifyVideoFromTheAdapterSetting) {
  struct Case {
    const char* name;
    uint8_t type;
  };
  const Case cases[] = {{"vga", 5},        {"ega", 3},        {"cga", 2},  {"hercules", 0x80}, {"mda", 1},
                        {"hgcplus", 0x81}, {"incolor", 0x82}, {"mcga", 4}, {"none", 0}};
  for (const Case& c : cases) {
    TestMachine t;
    t.machine.adapter = c.name;
    // Starting from 9 shows that the zero in info[2] was written by the call.
    AdapterInfo info{9, 9, 9, 9};
    identifyVideo(t.machine, info);
    EXPECT_EQ(info[0], c.type) << c.name;
    EXPECT_EQ(info[2], 0) << c.name;
  }
}

TEST(LineInput, NumberPromptRedoesTextAndTakesEmptyAsZero) {
  TestMachine t;
  t.frontend.script("abc<Enter> 12x<Enter> -5.5E1<Enter>");
  EXPECT_FLOAT_EQ(inputNumber(t.machine, "xo="), -55.0f);
  EXPECT_EQ(t.machine.text.rowText(1).substr(0, 6), "xo=abc");
  EXPECT_EQ(t.machine.text.rowText(2).substr(0, 15), "Redo from start");
  EXPECT_EQ(t.machine.text.rowText(3).substr(0, 7), "xo=12x ");
  // Each refused reply takes two rows, its own and the message, so the third prompt lands on row
  // 5.
  EXPECT_EQ(t.machine.text.rowText(5).substr(0, 10), "xo=-5.5E1 ");
  // One wait per line for the screen log: each line starts with LineStart.
  EXPECT_EQ(t.frontend.waitKinds.front(), WaitKind::LineStart);

  TestMachine u;
  u.frontend.script("<Enter>");
  EXPECT_EQ(inputNumber(u.machine, "?"), 0.0f);
}

TEST(LineInput, BackspaceCorrectsTheReply) {
  TestMachine t;
  t.frontend.script("12<BS>3<Enter>");
  EXPECT_EQ(inputLine(t.machine, "File:"), "13");
  EXPECT_EQ(t.machine.text.rowText(1).substr(0, 8), "File:13 ");
  EXPECT_EQ(t.machine.text.cursorRow(), 2);
}

TEST(Printer, ScreenCopiesAndFormFeedsMakePages) {
  TestMachine t;
  t.machine.text.print("hello \x10");
  printScreen(t.machine);
  t.printer.formFeed();
  t.printer.formFeed();  // an empty page is not kept
  ASSERT_EQ(t.printer.pages.size(), 1u);
  EXPECT_EQ(t.printer.pages[0].text.substr(0, 10), "hello \u25BA\n");
  // Both form feeds reach raw, though pages gains one entry.
  EXPECT_EQ(t.printer.raw, "\f\f");
}

}  // namespace
}  // namespace velmora
