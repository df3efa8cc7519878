// The readers of growth files and of a fleet's events: the layouts they
// take and the lines their refusals name.
#include "input/repair_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace velmora {
namespace {

Status readGrowth(const std::string& bytes, bool csv, GrowthData& data) {
  MemoryInputFile file(bytes);
  return readGrowthData(file, "F", csv, data);
}

TEST(ReadGrowthData, DataFileListsAndCsvColumns) {
  GrowthData list;
  ASSERT_TRUE(readGrowth("2.7, 10.3\n\n12.5\x1a"
                         "99\n",
                         false, list)
                  .ok());
  EXPECT_EQ(list.times, (std::vector<double>{2.7, 10.3, 12.5}));  // the Ctrl-Z ends the file
  EXPECT_EQ(list.lines, (std::vector<int>{1, 1, 3}));

  GrowthData csv;
  ASSERT_TRUE(readGrowth("\xEF\xBB\xBFstate;value\r\nF;5\r\nS;7\r\nF;9,5\r\nE;20\r\n", true, csv).ok());
  EXPECT_EQ(csv.times, (std::vector<double>{5, 9.5}));
  EXPECT_EQ(csv.lines, (std::vector<int>{2, 4}));
  EXPECT_EQ(csv.suspendedRows, 1u);
  EXPECT_EQ(csv.end, 20);
  EXPECT_EQ(csv.endLine, 5);
}

TEST(ReadGrowthData, RefusalsNameTheLine) {
  const struct {
    const char* bytes;
    bool csv;
    const char* message;
  } cases[] = {
      {"1\n2\nx\n", false, "F: line 3: \"x\" is not a number"},
      {"time,event\n1,F\n2,R\n", true,
       "F: line 3: the event \"R\" is none of F (a failure), E (the end of the test) or S"},
      {"time,event\n1,E\n2,E\n", true, "F: line 3: a second end of the test (the first on line 2)"},
      {"count,state\n1,F\n", true, "F: the header names no column time (or value)"},
      // A named event column is given on every row, as the fleet's is.
      {"time,event\n1,F\n2,\n3,F\n", true,
       "F: line 3: no event given (F a failure, E the end of the test or S)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    GrowthData data;
    EXPECT_EQ(readGrowth(c.bytes, c.csv, data), Status::badData(c.message));
  }
}

TEST(ReadSystemEvents, ColumnsByTheirNamesOrInOrder) {
  MemoryInputFile named("event,time,system\nF,5,S1\ne,17,S1\n");
  std::vector<SystemEvent> events;
  ASSERT_TRUE(readSystemEvents(named, "F", events).ok());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].system, "S1");
  EXPECT_EQ(events[1].time, 17);
  EXPECT_TRUE(events[1].end);
  EXPECT_EQ(events[1].line, 3);

  MemoryInputFile bare("S1,5,F\nS1,,E\n");
  events.clear();
  EXPECT_EQ(readSystemEvents(bare, "F", events),
            Status::badData("F: line 2: the time \"\" is not a number"));
}

}  // namespace
}  // namespace velmora
