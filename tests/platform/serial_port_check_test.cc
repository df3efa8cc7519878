// What the serial ports say about the plots they took, and the start-up check
// of the --com1 path.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/serial_port.h"
#include "support/e2e.h"

namespace velmora {
namespace {

constexpr int32_t kLocation = 1;
const std::string kPage = "IN;SP1;PU;PA1000,1000;PD;PA3000,1000;PU;SP0;\r";

void plotOnce(SerialPort& port) {
  port.open(kLocation);
  port.write(kPage, kLocation);
  port.close();
}

TEST(PlotReport, NamesThePlotFileAndItsPages) {
  e2e::Folder folder;
  const std::string dir = folder.path().string();
  folder.write("plot001.svg", "from another run");
  PlotFileSerialPort port(dir);
  EXPECT_EQ(port.lastPlotReport(), "");
  plotOnce(port);
  EXPECT_EQ(port.lastPlotReport(),
            dir + "/plot002.hpgl, " + dir + "/plot002.svg, " + dir + "/plot002.pdf written");
  EXPECT_TRUE(folder.exists("plot002.pdf"));
}

TEST(PlotReport, FileAndDevicePorts) {
  e2e::Folder folder;
  const std::string file = (folder.path() / "all.hpgl").string();
  FileSerialPort filePort(file);
  EXPECT_EQ(filePort.lastPlotReport(), "");
  plotOnce(filePort);
  EXPECT_EQ(filePort.lastPlotReport(), "plot added to " + file);

  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave = ptsname(master);
  TtySerialPort line(slave, 100, [](int) { return std::optional<bool>(); });
  plotOnce(line);
  ::close(master);
  EXPECT_EQ(line.lastPlotReport(), "plot sent to " + slave);
}

TEST(Com1Check, UsablePathsPass) {
  e2e::Folder folder;
  const std::string fifo = (folder.path() / "to-plotter").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  folder.write("old.hpgl", "kept");
  EXPECT_EQ(serialPortProblem(""), std::nullopt);
  EXPECT_EQ(serialPortProblem(fifo), std::nullopt) << "a pipe may get its reader later";
  EXPECT_EQ(serialPortProblem((folder.path() / "old.hpgl").string()), std::nullopt);
  EXPECT_EQ(serialPortProblem((folder.path() / "new.hpgl").string()), std::nullopt);
  EXPECT_FALSE(folder.exists("new.hpgl")) << "the check creates nothing";
  EXPECT_EQ(folder.read("old.hpgl"), "kept");
}

TEST(Com1Check, RefusedPaths) {
  e2e::Folder folder;
  const std::string dir = folder.path().string();
  EXPECT_EQ(serialPortProblem(dir + "/missing/x"), "the folder " + dir + "/missing does not exist");
  EXPECT_EQ(serialPortProblem(dir), dir + " is a folder, not a file or a device");
  folder.write("file", "");
  EXPECT_EQ(serialPortProblem(dir + "/file/x"), "the folder " + dir + "/file does not exist");
}

}  // namespace
}  // namespace velmora
