// End-to-end runs of the real program against faults of its folder and
// devices: names that lead out of the folder, files that must not be
// replaced, links and FIFOs planted at names the program creates, a full
// disk, a screen log or key script that cannot serve, a plotter folder that
// goes away, and two instances in one folder. Each run ends with a look at
// the folder: which files are there, their bytes, and the exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/e2e.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using e2e::Folder;
using e2e::runProgram;

constexpr const char* kSplash = "<Enter> <Enter>\n";
// From the file menu (sample 1) to the probability plot, Weibull at location 0.
constexpr const char* kToGraph = "<Enter> <Enter> 1 <Enter> <F2> <F2> 0 <Enter> <Enter>\n";
constexpr const char* kLeave = "<Esc> <Esc> 0 <Enter>\n";

bool isRoot() { return ::geteuid() == 0; }
bool canDropRoot() { return isRoot() && std::system("command -v setpriv >/dev/null") == 0; }

// The files of the folder (recursively, folders as "name/"), without the
// runs' own key scripts, logs, log images and standard errors.
std::set<std::string> folderFiles(const Folder& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
    const std::string name = fs::relative(entry.path(), folder.path()).string();
    if (name == ".keys" || name == ".stderr" || name == ".stdout" || name.rfind(".log", 0) == 0 ||
        name.rfind("b.", 0) == 0)
      continue;
    names.insert(entry.is_directory() && !entry.is_symlink() ? name + "/" : name);
  }
  return names;
}

std::string valueLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(10 + i % 97) + "\r\n";
  return text;
}

bool isLink(const Folder& folder, const std::string& name) {
  return fs::is_symlink(fs::symlink_status(folder.path() / name));
}

struct FaultCase {
  const char* name;
  std::function<void(const Folder&)> setUp;
  std::string script;
  std::string extraArgs;
  bool asNobody;
  int exitStatus;
  std::set<std::string> files;      // afterwards
  std::vector<std::string> logged;  // lines or texts the log holds
  std::function<void(const Folder&, const e2e::Run&)> check;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const std::string kFiveBytes = "10\r\n20\r\n30\r\n40\r\n50\r\n";

const FaultCase kFaultCases[] = {
    // Values the form does not show are never lost to a save from the form.
    {"FormDoesNotTruncateALargeFile",
     [](const Folder& f) { f.write("BIG.DAT", valueLines(300)); },
     std::string(kSplash) + "1 <Enter> <F2> Y <F2>\n",
     "",
     false,
     3,
     {"BIG.DAT"},
     {" BIG.DAT holds more than 140 values: save under another name"},
     [](const Folder& f, const e2e::Run&) { EXPECT_EQ(f.read("BIG.DAT"), valueLines(300)); }},
    // B and H ask before they replace a file, the data file under analysis
    // included; N keeps it.
    {"BsaveOverTheDataFileAsks",
     [](const Folder& f) { f.write("FIVE.DAT", kFiveBytes); },
     std::string(kToGraph) + "B FIVE.DAT <F2> N " + kLeave,
     "",
     false,
     0,
     {"FIVE.DAT"},
     {"--- status FIVE.DAT not saved"},
     [](const Folder& f, const e2e::Run&) { EXPECT_EQ(f.read("FIVE.DAT"), kFiveBytes); }},
    {"BsaveOverTheImageAsks",
     [](const Folder& f) {
       f.write("FIVE.DAT", kFiveBytes);
       f.write("SHOT.png", "mine");
     },
     std::string(kToGraph) + "B SHOT <F2> n " + kLeave,
     "",
     false,
     0,
     {"FIVE.DAT", "SHOT.png"},
     {"--- status SHOT not saved"},
     [](const Folder& f, const e2e::Run&) { EXPECT_EQ(f.read("SHOT.png"), "mine"); }},
    {"HplotOverTheDataFileAsks",
     [](const Folder& f) { f.write("FIVE.DAT", kFiveBytes); },
     std::string(kToGraph) + "H FIVE.DAT <F2> N " + kLeave,
     "",
     false,
     0,
     {"FIVE.DAT"},
     {"--- status plot file not to be kept as FIVE.DAT"},
     [](const Folder& f, const e2e::Run&) { EXPECT_EQ(f.read("FIVE.DAT"), kFiveBytes); }},
    {"BsaveReplacesOnYes",
     [](const Folder& f) {
       f.write("FIVE.DAT", kFiveBytes);
       f.write("SHOT", "old");
     },
     std::string(kToGraph) + "B SHOT <F2> Y " + kLeave,
     "",
     false,
     0,
     {"FIVE.DAT", "SHOT", "SHOT.png"},
     {"--- status SHOT and SHOT.png saved"},
     [](const Folder& f, const e2e::Run&) {
       EXPECT_EQ(f.read("SHOT").size(), 7u + 32768u);
       EXPECT_EQ(f.read("SHOT.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
     }},
    // Names that lead out of the folder are reported over the graph (Enter
    // closes the report) and the session goes on.
    {"BsaveNamesOutOfTheFolderGoOn",
     [](const Folder& f) { f.write("FIVE.DAT", kFiveBytes); },
     std::string(kToGraph) + "B . <F2> <Enter> B .. <F2> <Enter> B a/b <F2> <Enter> B / <F2> <Enter> " +
         kLeave,
     "",
     false,
     0,
     {"FIVE.DAT"},
     {},
     nullptr},
    // A target the user may not write: reported, nothing replaced, and on.
    {"BsaveReadOnlyTargetGoesOn",
     [](const Folder& f) {
       f.write("FIVE.DAT", kFiveBytes);
       f.write("SHOT", "old");
       fs::permissions(f.path() / "SHOT", fs::perms(0444));
       fs::permissions(f.path(), fs::perms(0777));
       for (const char* name : {".keys", ".log", ".stderr"}) {
         f.write(name, "");
         fs::permissions(f.path() / name, fs::perms(0666));
       }
     },
     std::string(kToGraph) + "B SHOT <F2> Y <Enter> " + kLeave,
     "",
     true,
     0,
     {"FIVE.DAT", "SHOT"},
     {},
     [](const Folder& f, const e2e::Run& run) {
       EXPECT_EQ(f.read("SHOT"), "old");
       EXPECT_EQ(run.log.find("--- status SHOT"), std::string::npos);
     }},
    // Links planted at names the program creates (page files, their old
    // temporary names, plot pages, log images) are never followed: nothing
    // appears where they lead.
    {"PlantedLinksAreNeverFollowed",
     [](const Folder& f) {
       f.write("FIVE.DAT", kFiveBytes);
       fs::create_directory(f.path() / "outside");
       fs::create_directory(f.path() / "printer");
       const fs::path out = f.path() / "outside";
       fs::create_symlink(out / "svg", f.path() / "plot001.svg");
       fs::create_symlink(out / "page", f.path() / "printer/page001.txt");
       fs::create_symlink(out / "pagetmp", f.path() / "printer/page002.txt.tmp");
       for (int n = 1; n <= 40; ++n) {
         fs::create_symlink(out / ("png" + std::to_string(n)),
                            f.path() / (".log." + std::to_string(n) + ".png"));
         fs::create_symlink(out / ("tmp" + std::to_string(n)),
                            f.path() / (".log." + std::to_string(n) + ".png.tmp"));
       }
     },
     std::string(kSplash) + "<PrtSc> 1 <Enter> <F2> <F2> 0 <Enter> <Enter> <A-W> " + kLeave,
     "",
     false,
     0,
     {"FIVE.DAT", "outside/", "printer/", "printer/page001.txt", "printer/page002.txt",
      "printer/page002.txt.tmp", "plot001.svg", "plot002.hpgl", "plot002.svg", "plot002.pdf"},
     {"--- status plot002.hpgl, plot002.svg, plot002.pdf written"},
     [](const Folder& f, const e2e::Run&) {
       EXPECT_TRUE(fs::is_empty(f.path() / "outside"));
       EXPECT_TRUE(isLink(f, "plot001.svg"));
       EXPECT_TRUE(isLink(f, "printer/page001.txt"));
       EXPECT_NE(f.read("printer/page002.txt").find("FIVE"), std::string::npos);
       // The graph screens' images replaced their links; the others are still links.
       int images = 0;
       for (int n = 1; n <= 40; ++n) {
         const std::string name = ".log." + std::to_string(n) + ".png";
         if (isLink(f, name)) continue;
         ++images;
         EXPECT_EQ(f.read(name).substr(1, 3), "PNG") << name;
       }
       EXPECT_GE(images, 2);
     }},
    // A FIFO at a plot page's name takes the number (the plot goes to the
    // next), and one at a B name is replaced after Y: nothing waits on it.
    {"FifosAtNamesTheProgramCreates",
     [](const Folder& f) {
       f.write("FIVE.DAT", kFiveBytes);
       ASSERT_EQ(::mkfifo((f.path() / "plot001.pdf").c_str(), 0600), 0);
       ASSERT_EQ(::mkfifo((f.path() / "PIPE").c_str(), 0600), 0);
     },
     std::string(kToGraph) + "<A-W> B PIPE <F2> Y " + kLeave,
     "",
     false,
     0,
     {"FIVE.DAT", "PIPE", "PIPE.png", "plot001.pdf", "plot002.hpgl", "plot002.svg", "plot002.pdf"},
     {"--- status PIPE and PIPE.png saved"},
     [](const Folder& f, const e2e::Run&) {
       EXPECT_TRUE(fs::is_fifo(f.path() / "plot001.pdf"));
       EXPECT_TRUE(fs::is_regular_file(f.path() / "PIPE"));
       EXPECT_EQ(f.read("PIPE").size(), 7u + 32768u);
     }},
    // A screen log that cannot be written fails the run (exit 1, the reason
    // on standard error); the later --screen-log wins over the harness's.
    {"ScreenLogOnAFullDevice",
     [](const Folder& f) { f.write("FIVE.DAT", kFiveBytes); },
     std::string(kSplash) + "0 <Enter>\n",
     "--screen-log=/dev/full",
     false,
     1,
     {"FIVE.DAT"},
     {},
     [](const Folder& f, const e2e::Run&) {
       EXPECT_EQ(f.read(".stderr"),
                 "velmora: screen log not written: /dev/full: No space left on device\n");
     }},
    // A key script without an end is refused at start-up.
    {"EndlessKeyScript",
     [](const Folder& f) { f.write("FIVE.DAT", kFiveBytes); },
     "",
     "--keys=/dev/zero",
     false,
     2,
     {"FIVE.DAT"},
     {},
     [](const Folder& f, const e2e::Run& run) {
       EXPECT_TRUE(run.screens.empty());
       EXPECT_EQ(f.read(".stderr"), "velmora: key script /dev/zero is longer than 1048576 bytes\n");
     }},
};

class FaultsE2E : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultsE2E, NothingLostNothingBroken) {
  const FaultCase& c = GetParam();
  if (c.asNobody && !canDropRoot()) GTEST_SKIP() << "needs root and setpriv to drop root rights";
  Folder folder;
  c.setUp(folder);
  const auto started = std::chrono::steady_clock::now();
  const e2e::Run run = runProgram(folder, c.script, c.extraArgs, c.asNobody);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  fs::permissions(folder.path(), fs::perms(0755));
  EXPECT_EQ(run.exitStatus, c.exitStatus)
      << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0) << folder.read(".stderr");
  EXPECT_EQ(folderFiles(folder), c.files);
  for (const std::string& text : c.logged) EXPECT_NE(run.log.find(text), std::string::npos) << text;
  EXPECT_EQ(run.log.find("error #"), std::string::npos);
  if (c.check) c.check(folder, run);
}

INSTANTIATE_TEST_SUITE_P(Cases, FaultsE2E, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a plotter folder that goes away ------------------------------------------

// The --com1 folder deleted while the program waits for its plotter (a FIFO
// nobody reads yet): the plot stops with the device fault and its reason on
// the status line, the next plot the same, and the session ends normally.
TEST(FaultsE2E, PlotterFolderDeletedStopsThePlotNotTheProgram) {
  Folder folder;
  folder.write("FIVE.DAT", kFiveBytes);
  fs::create_directory(folder.path() / "port");
  ASSERT_EQ(::mkfifo((folder.path() / "port/plotter").c_str(), 0600), 0);
  const pid_t child =
      e2e::startProgram(folder, std::string(kToGraph) + "<A-W> <A-W> " + kLeave, {"--com1=port/plotter"});
  ASSERT_GT(child, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline &&
         folder.read(".log").find("graphics mode") == std::string::npos) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  fs::remove_all(folder.path() / "port");
  EXPECT_EQ(e2e::waitProgram(child), 0) << folder.read(".stderr");
  const std::string log = folder.read(".log");
  const std::string stopped =
      "--- status plot stopped: error # 25  at line # 5401 (No such file or directory)\n";
  const size_t first = log.find(stopped);
  ASSERT_NE(first, std::string::npos) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
  EXPECT_NE(log.find(stopped, first + 1), std::string::npos);
  EXPECT_EQ(folderFiles(folder), std::set<std::string>{"FIVE.DAT"});
}

// ---- a full disk ----------------------------------------------------------------

// The folder on a small file system with 20 KB free: the plot file fits, its
// SVG page does not; B's screen-save file (32 KB) does not either. Each
// failure is reported as one, no part of a file is left under any name, and
// the session goes on. Needs root for a private mount namespace.
TEST(FaultsE2E, FullDiskLeavesNoPartOfAFile) {
  if (!isRoot() || std::system("unshare -m true 2>/dev/null") != 0)
    GTEST_SKIP() << "needs root to mount a small file system";
  Folder folder;
  fs::create_directory(folder.path() / "disk");
  fs::create_directory(folder.path() / "after");
  folder.write(".keys", std::string(kToGraph) + "<A-W> B SHOT <F2> <Enter> " + kLeave);
  const std::string dir = folder.path().string();
  // 128 KB: FIVE.DAT takes a 4 KB page, the filler 104 KB; 20 KB stay free.
  const std::string command =
      "unshare -m sh -c " +
      e2e::shellQuote(
          "set -e; cd " + e2e::shellQuote(dir) +
          "; mount -t tmpfs -o size=128k tmpfs disk; printf '10\\r\\n20\\r\\n30\\r\\n40\\r\\n50\\r\\n' "
          ">disk/FIVE.DAT; dd if=/dev/zero of=disk/filler bs=1k count=104 2>/dev/null; cd disk; "
          "status=0; " +
          e2e::shellQuote(VELMORA_BINARY) +
          " --headless --keys=../.keys "
          "--screen-log=../.log </dev/null >/dev/null 2>../.stderr || status=$?; "
          "cp -a . ../after/; echo $status >../.status");
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(folder.read(".status"), "0\n") << folder.read(".stderr");
  std::set<std::string> after;
  for (const auto& entry : fs::directory_iterator(folder.path() / "after"))
    after.insert(entry.path().filename().string());
  EXPECT_EQ(after, (std::set<std::string>{"FIVE.DAT", "filler", "plot001.hpgl", "plot001.pdf"}));
  const std::string log = folder.read(".log");
  EXPECT_NE(
      log.find("--- status plot001.hpgl, plot001.pdf written; plot001.svg not written (No space left on "
               "device)\n"),
      std::string::npos)
      << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
  EXPECT_EQ(log.find("SHOT"), std::string::npos);
  EXPECT_EQ(log.find("error #"), std::string::npos);
  const std::string plot = folder.read("after/plot001.hpgl");
  EXPECT_EQ(plot.substr(plot.size() - 24), "PU;IN;PA10250,7600;SP0;\r");
  EXPECT_EQ(folder.read("after/plot001.pdf").substr(0, 5), "%PDF-");
}

// ---- two instances in one folder --------------------------------------------------

// Instance A waits on its graph for a plotter FIFO while instance B runs a
// whole pass in the same folder (its plot file, plot, kept copy, printed
// page and the end). A then plots again and leaves: each kept its own plot
// file and its own pages.
TEST(FaultsE2E, TwoInstancesInOneFolderKeepTheirOwnFiles) {
  Folder folder;
  folder.write("FIVE.DAT", kFiveBytes);
  folder.copySample("BEARINGS.DAT");  // menu: 1 BEARINGS, 2 FIVE
  ASSERT_EQ(::mkfifo((folder.path() / "plotter").c_str(), 0600), 0);
  const pid_t a = e2e::startProgram(folder,
                                    "<Enter> <Enter> 2 <Enter> <F2> <F2> 0 <Enter> <PrtSc> <Enter>\n"
                                    "<A-W> <A-W> H A.PLT <F2> <Esc> <Esc> 0 <Enter>\n",
                                    {"--com1=plotter"});
  ASSERT_GT(a, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline &&
         folder.read(".log").find("graphics mode") == std::string::npos) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // B, with its own key script and log.
  folder.write("b.keys",
               "<Enter> <Enter> 1 <Enter> <F2> <F2> 0 <Enter> <PrtSc> <Enter>\n"
               "<A-W> H B.PLT <F2> <Esc> <Esc> 0 <Enter>\n");
  const std::string b = "cd " + e2e::shellQuote(folder.path().string()) + " && " +
                        e2e::shellQuote(VELMORA_BINARY) +
                        " --headless --keys=b.keys --screen-log=b.log </dev/null >/dev/null 2>b.stderr";
  const int bStatus = std::system(b.c_str());
  EXPECT_TRUE(WIFEXITED(bStatus) && WEXITSTATUS(bStatus) == 0) << folder.read("b.stderr");

  // A's plotter takes its two plots. The reading end stays open throughout:
  // A may open the port for its second plot before the first is read to its
  // end, and a reader that opened the FIFO again would then wait for a plot
  // that already came.
  std::string received;
  const int fd = ::open((folder.path() / "plotter").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  const auto plotDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto plotsEnded = [&] {
    size_t ends = 0;
    for (size_t at = received.find("SP0;"); at != std::string::npos; at = received.find("SP0;", at + 1))
      ++ends;
    return ends >= 2;
  };
  while (!plotsEnded() && std::chrono::steady_clock::now() < plotDeadline) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      received.append(buffer, size_t(n));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ::close(fd);
  EXPECT_TRUE(plotsEnded()) << received.size() << " bytes";
  EXPECT_EQ(e2e::waitProgram(a), 0) << folder.read(".stderr");

  EXPECT_EQ(folderFiles(folder),
            (std::set<std::string>{"A.PLT", "B.PLT", "BEARINGS.DAT", "FIVE.DAT", "plotter", "plot001.hpgl",
                                   "plot001.pdf", "plot001.svg", "printer/", "printer/page001.txt",
                                   "printer/page002.txt"}));
  // Each kept copy is the plot file of its own sample; both plots of A
  // were drawn from A's.
  EXPECT_NE(folder.read("A.PLT").find("FIVE"), std::string::npos);
  EXPECT_NE(folder.read("B.PLT").find("BEARINGS"), std::string::npos);
  EXPECT_EQ(folder.read("A.PLT").find("BEARINGS"), std::string::npos);
  EXPECT_NE(received.find("FIVE"), std::string::npos);
  EXPECT_EQ(received.find("BEARINGS"), std::string::npos);
  // B's page ended first (at its end), A's when A ended; each its own sample.
  const std::string first = folder.read("printer/page001.txt");
  const std::string second = folder.read("printer/page002.txt");
  EXPECT_NE(first.find(" 23  observed data"), std::string::npos) << first;
  EXPECT_NE(second.find(" 5  observed data"), std::string::npos) << second;
}

}  // namespace
}  // namespace velmora
