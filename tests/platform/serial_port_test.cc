#include "platform/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/program_error.h"
#include "support/program_errors.h"

namespace velmora {
namespace {

constexpr int32_t kTestLocation = 4321;

namespace fs = std::filesystem;

// A pseudo-terminal pair: the port opens the slave side, the test reads
// what arrives at the master.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = ptsname(master_);
  }
  ~PseudoTerminal() {
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return !slave_.empty(); }
  const std::string& slavePath() const { return slave_; }
  int master() const { return master_; }

  // Bytes that arrive within the wait (ms) until `count` bytes are in.
  std::string read(size_t count, int waitMs = 2000) {
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buffer[256];
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<size_t>(n));
    }
    return out;
  }

 private:
  int master_ = -1;
  std::string slave_;
};

// Line settings, whatever the attributes held before: 9600 baud, seven data
// bits, space parity (stick parity with the odd bit clear), one stop bit,
// modem lines ignored, no hardware or software flow control, raw output so
// that carriage returns and line feeds go out as they are.
TEST(PlotterLineSettings, SetEveryFlag) {
  for (int fill : {0x00, 0xFF}) {
    struct termios t;
    std::memset(&t, fill, sizeof t);
    applyPlotterLineSettings(t);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS7)) << fill;
    EXPECT_TRUE(t.c_cflag & PARENB) << fill;
    EXPECT_TRUE(t.c_cflag & CMSPAR) << fill;
    EXPECT_FALSE(t.c_cflag & PARODD) << fill;
    EXPECT_FALSE(t.c_cflag & CSTOPB) << fill;
    EXPECT_TRUE(t.c_cflag & CLOCAL) << fill;
    EXPECT_TRUE(t.c_cflag & CREAD) << fill;
    EXPECT_FALSE(t.c_cflag & CRTSCTS) << fill;
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | IXANY)) << fill;
    EXPECT_FALSE(t.c_oflag & OPOST) << fill;
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG)) << fill;
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600)) << fill;
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B9600)) << fill;
  }
}

// On a pseudo-terminal the kernel keeps eight data bits without parity
// whatever is asked (it has no line to frame), so the data size and parity
// enable cannot be read back here; the rest of the settings can.
TEST(TtySerialPort, SetsTheLineOfAPseudoTerminal) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  TtySerialPort port(pty.slavePath());
  port.open(kTestLocation);
  int probe = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(probe, 0);
  struct termios t;
  ASSERT_EQ(tcgetattr(probe, &t), 0);
  close(probe);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
  EXPECT_TRUE(t.c_cflag & CLOCAL);
  EXPECT_TRUE(t.c_cflag & CMSPAR);
  EXPECT_FALSE(t.c_cflag & PARODD);
  EXPECT_FALSE(t.c_cflag & CSTOPB);
  EXPECT_FALSE(t.c_cflag & CRTSCTS);
  EXPECT_FALSE(t.c_oflag & OPOST);
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
  port.close();
}

// A pseudo-terminal has no modem lines: clear-to-send cannot be read, which
// counts as ready, so output goes through even with no time to wait.
TEST(TtySerialPort, PseudoTerminalSendsBytesUnchanged) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  EXPECT_EQ(TtySerialPort::modemClearToSend(pty.master()), std::nullopt);
  TtySerialPort port(pty.slavePath(), 0);
  port.open(kTestLocation);
  const std::string line = "DI1,0;CP.5,0;LB\n\b8.\x03\r";
  port.write(line, kTestLocation);
  port.write("PU;\r", kTestLocation);
  EXPECT_EQ(pty.read(line.size() + 4), line + "PU;\r");
  port.close();
}

TEST(TtySerialPort, TimesOutWithoutClearToSend) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  int polls = 0;
  constexpr int kLimitMs = 40;
  TtySerialPort port(pty.slavePath(), kLimitMs, [&](int) -> std::optional<bool> {
    ++polls;
    return false;
  });
  port.open(kTestLocation);
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(
      raisesProgramError([&] { port.write("PU;\r", kTestLocation); }, err::kDeviceTimeout, kTestLocation));
  auto waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(waited.count(), kLimitMs);
  EXPECT_LT(waited.count(), 2000);
  EXPECT_GE(polls, 2);
  EXPECT_EQ(pty.read(1, 100), "");
  port.close();
}

TEST(TtySerialPort, WaitsForClearToSend) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  int polls = 0;
  TtySerialPort port(pty.slavePath(), 2000, [&](int) -> std::optional<bool> { return ++polls >= 3; });
  port.open(kTestLocation);
  port.write("SP1;\r", kTestLocation);
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(pty.read(5), "SP1;\r");
  port.close();
}

TEST(TtySerialPort, OpenFailuresAreProgramErrors) {
  struct Case {
    std::string path;
    int16_t code;
  };
  fs::path plain = fs::temp_directory_path() / ("velmora-not-a-tty-" + std::to_string(getpid()));
  std::ofstream(plain) << "x";
  for (const Case& c : {Case{"/nonexistent-dir/ttyS9", err::kFileNotFound},
                        Case{plain.string(), errorCodeFromErrno(ENOTTY)}}) {
    TtySerialPort port(c.path);
    EXPECT_TRUE(raisesProgramError([&] { port.open(kTestLocation); }, c.code, kTestLocation)) << c.path;
  }
  fs::remove(plain);
}

// ---- files ------------------------------------------------------------------

class TempDirectory {
 public:
  explicit TempDirectory(const std::string& name = "dir") {
    path_ = fs::temp_directory_path() /
            ("velmora-serial-" + std::to_string(getpid()) + "-" + std::to_string(++count_));
    path_ /= name;
    fs::create_directories(path_);
  }
  ~TempDirectory() { fs::remove_all(path_.parent_path()); }
  const fs::path& path() const { return path_; }

 private:
  static inline int count_ = 0;
  fs::path path_;
};

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FileSerialPort, AppendsEveryPlot) {
  TempDirectory dir;
  fs::path target = dir.path() / "plotter.out";
  std::ofstream(target, std::ios::binary) << "old\r";
  FileSerialPort port(target.string());
  for (const char* line : {"PU;\r", "SP0;\r"}) {
    port.open(kTestLocation);
    port.write(line, kTestLocation);
    port.close();
  }
  EXPECT_EQ(fileText(target), "old\rPU;\rSP0;\r");
}

// The plotter's file or folder gone is the plotter's own fault, with the
// system's reason: it stops a plot, not the program.
TEST(FileSerialPort, MissingFolderIsADeviceFault) {
  FileSerialPort port("/nonexistent-dir/plotter.out");
  EXPECT_TRUE(raisesProgramError([&] { port.open(kTestLocation); }, err::kDeviceFault, kTestLocation));
  try {
    port.open(kTestLocation);
  } catch (const ProgramError& error) {
    EXPECT_EQ(error.reason(), "No such file or directory");
  }
}

// A minimal page: frame of a square and a label.
const std::string kPage =
    "IN;SP1;PU;PA1000,1000;PD;PA3000,1000,3000,3000,1000,3000,1000,1000;PU;LBok\x03\rSP0;\r";

TEST(PlotFileSerialPort, NumbersPlotsFromTheFirstFreeNumber) {
  TempDirectory dir;
  std::ofstream(dir.path() / "plot001.hpgl") << "kept";
  std::ofstream(dir.path() / "plot002.svg") << "kept";
  std::ofstream(dir.path() / "plot003.pdf") << "kept";
  PlotFileSerialPort port(dir.path().string());
  port.open(kTestLocation);
  EXPECT_EQ(port.lastPlotName(), "plot004.hpgl");
  port.write("PU;\r", kTestLocation);
  port.close();
  port.open(kTestLocation);
  EXPECT_EQ(port.lastPlotName(), "plot005.hpgl");
  port.write("SP0;\r", kTestLocation);
  port.close();
  EXPECT_EQ(fileText(dir.path() / "plot001.hpgl"), "kept");
  EXPECT_EQ(fileText(dir.path() / "plot002.svg"), "kept");
  EXPECT_EQ(fileText(dir.path() / "plot003.pdf"), "kept");
  EXPECT_EQ(fileText(dir.path() / "plot004.hpgl"), "PU;\r");
  EXPECT_EQ(fileText(dir.path() / "plot005.hpgl"), "SP0;\r");
}

// A plot stopped before it drew anything leaves no file (and no render);
// its number is free again.
TEST(PlotFileSerialPort, DiscardedPlotLeavesNoFile) {
  TempDirectory dir;
  PlotFileSerialPort port(dir.path().string());
  port.open(kTestLocation);
  port.write("IP460,730,9540,6826;\r", kTestLocation);
  port.discard();
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_EQ(port.lastPlotReport(), "");
  port.open(kTestLocation);
  EXPECT_EQ(port.lastPlotName(), "plot001.hpgl");
  port.discard();
}

// Each plot is drawn beside its stream as SVG and PDF, with the pens'
// colours; a folder name full of shell syntax stays a name.
TEST(PlotFileSerialPort, DrawsEveryPlotAsSvgAndPdf) {
  TempDirectory dir("odd; touch injected $(touch injected2) 'q");
  PenTable pens = defaultPenTable();
  pens[1] = {0x11, 0x22, 0x33};
  PlotFileSerialPort port(dir.path().string(), pens);
  port.open(kTestLocation);
  port.write(kPage.substr(0, 20), kTestLocation);
  port.write(kPage.substr(20), kTestLocation);
  port.close();
  EXPECT_EQ(fileText(dir.path() / "plot001.hpgl"), kPage);
  std::string svg = fileText(dir.path() / "plot001.svg");
  EXPECT_NE(svg.find("<path stroke=\"#112233\" d=\"M1000 1000L3000 1000L3000 3000L1000 3000L1000 1000\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<title>ok</title>"), std::string::npos) << svg;
  EXPECT_EQ(fileText(dir.path() / "plot001.pdf").rfind("%PDF-", 0), 0u);
  for (const fs::path& where : {fs::current_path(), dir.path(), dir.path().parent_path()}) {
    EXPECT_FALSE(fs::exists(where / "injected")) << where;
    EXPECT_FALSE(fs::exists(where / "injected2")) << where;
  }
}

// A top-half plot and the bottom-half plot right after it: their sheet.
TEST(PlotFileSerialPort, TwoHalvesMakeASheet) {
  TempDirectory dir;
  std::ofstream(dir.path() / "sheet001.pdf") << "kept";
  PlotFileSerialPort port(dir.path().string());
  for (const char* window : {"IW460,1238,4492,7334;", "IW5508,1238,9540,7334;"}) {
    port.open(kTestLocation);
    port.write(std::string("IN;") + window + "SP1;PA0,0;PD;PA10000,7000;PU;SP0;\r", kTestLocation);
    port.close();
  }
  EXPECT_EQ(fileText(dir.path() / "sheet001.pdf"), "kept");
  EXPECT_NE(fileText(dir.path() / "sheet002.pdf").find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / "sheet003.pdf"));
}

// ---- choice of port ---------------------------------------------------------

TEST(MakeSerialPort, ChoosesByTheOption) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  TempDirectory dir;
  EXPECT_NE(dynamic_cast<PlotFileSerialPort*>(makeSerialPort("").get()), nullptr);
  EXPECT_NE(dynamic_cast<TtySerialPort*>(makeSerialPort(pty.slavePath()).get()), nullptr);
  EXPECT_NE(dynamic_cast<FileSerialPort*>(makeSerialPort("/dev/null").get()), nullptr);
  EXPECT_NE(dynamic_cast<FileSerialPort*>(makeSerialPort((dir.path() / "new.hpgl").string()).get()),
            nullptr);
}

// Targets of --com1 that nobody reads or that refuse the bytes: every open
// and every output ends within the wait (made short here), with a code that
// says what happened; a pseudo-terminal takes one plot after another.
TEST(MakeSerialPort, TargetsThatNeverHangAndSayWhatFailed) {
  constexpr int kLimitMs = 150;
  enum class Phase { None, Open, Write };
  struct Case {
    const char* name;
    int plots;
    size_t plotBytes;
    Phase failsAt;
    int16_t code;
  };
  const Case cases[] = {
      {"FifoWithoutReader", 1, 100, Phase::Open, err::kDeviceTimeout},
      {"PseudoTerminalNobodyReads", 1, 192 * 1024, Phase::Write, err::kDeviceTimeout},
      {"PseudoTerminalTwoPlots", 2, 3000, Phase::None, 0},
      {"DevFull", 1, 100, Phase::Write, err::kDeviceFault},
      {"Directory", 1, 100, Phase::Open, err::kDeviceFault},
      {"MissingPath", 1, 100, Phase::Open, err::kDeviceFault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    TempDirectory dir;
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    std::string path;
    if (name == "FifoWithoutReader") {
      path = (dir.path() / "fifo").string();
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else if (name.rfind("PseudoTerminal", 0) == 0) {
      path = pty.slavePath();
    } else if (name == "DevFull") {
      path = "/dev/full";
    } else if (name == "Directory") {
      path = dir.path().string();
    } else {
      path = (dir.path() / "missing" / "plotter").string();
    }
    const bool reader = name == "PseudoTerminalTwoPlots";
    std::unique_ptr<SerialPort> port = makeSerialPort(path, defaultPenTable(), kLimitMs);
    std::string received;
    Phase failedAt = Phase::None;
    int16_t code = 0;
    const auto start = std::chrono::steady_clock::now();
    long longestCallMs = 0;
    const auto timed = [&](auto&& call) {
      const auto before = std::chrono::steady_clock::now();
      call();
      longestCallMs = std::max<long>(longestCallMs, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                        std::chrono::steady_clock::now() - before)
                                                        .count());
    };
    try {
      for (int plot = 0; plot < c.plots; ++plot) {
        failedAt = Phase::Open;
        timed([&] { port->open(kTestLocation); });
        failedAt = Phase::Write;
        const std::string line = std::string(63, 'A' + plot) + "\r";
        for (size_t sent = 0; sent < c.plotBytes; sent += line.size()) {
          timed([&] { port->write(line, kTestLocation); });
          if (reader) received += pty.read(line.size());
        }
        port->close();
      }
      failedAt = Phase::None;
    } catch (const ProgramError& e) {
      code = e.code();
      EXPECT_EQ(e.location(), kTestLocation);
      port->close();
    }
    EXPECT_EQ(failedAt, c.failsAt);
    EXPECT_EQ(code, c.code);
    EXPECT_LT(longestCallMs, kLimitMs + 1000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    if (reader) {
      EXPECT_EQ(received.size(), 2 * ((c.plotBytes + 63) / 64) * 64);
      EXPECT_EQ(received.substr(0, 64), std::string(63, 'A') + "\r");
      EXPECT_EQ(received.substr(received.size() - 64), std::string(63, 'B') + "\r");
    }
  }
}

// A FIFO whose reader comes within the wait takes the plot; one whose reader
// goes away gives an error of the write, never the end of the program.
TEST(FileSerialPort, FifoReaderComesAndGoes) {
  TempDirectory dir;
  const std::string path = (dir.path() / "fifo").string();
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  FileSerialPort port(path, 3000);
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int fd = ::open(path.c_str(), O_RDONLY);
    char buffer[16] = {};
    EXPECT_EQ(::read(fd, buffer, 4), 4);
    ::close(fd);
  });
  port.open(kTestLocation);
  port.write("PU;\r", kTestLocation);
  opener.join();
  EXPECT_TRUE(raisesProgramError(
      [&] {
        for (int i = 0; i < 100; ++i) port.write("PU;\r", kTestLocation);
      },
      err::kDeviceFault))
      << "without a reader";
  port.close();
}

TEST(FindOnPath, FindsExecutablesOnly) {
  std::string shell = findOnPath("sh");
  ASSERT_FALSE(shell.empty());
  EXPECT_EQ(fs::path(shell).filename(), "sh");
  EXPECT_EQ(findOnPath("velmora-no-such-program"), "");
}

}  // namespace
}  // namespace velmora
