// The files of `velmora analyze --plots=DIR` end to end: a set for each file
// and distribution written whole or not at all, through temporaries that
// never follow a link and never collide with another run's, existing files
// kept unless --force, a plot that stops and a stop signal reported as such.
#include "batch/batch_plots.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_run.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using batch_test::runVelmora;

// The eight files of one file and distribution, and the exact fit's three
// pages beside them.
std::set<std::string> plotSet(const std::string& stem) {
  std::set<std::string> names;
  for (const char* graph : {"probability", "cdf"})
    for (const char* ending : {".png", "-page.hpgl", "-page.svg", "-page.pdf"})
      names.insert(stem + "-" + graph + ending);
  for (const char* chart : {"probability", "reliability", "hazard"})
    names.insert(stem + "-life-" + chart + ".svg");
  return names;
}

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

std::map<std::string, std::string> contents(const e2e::Folder& folder, const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : namesIn(folder.path() / dir)) files[name] = folder.read(dir + "/" + name);
  return files;
}

std::set<std::string> joined(std::set<std::string> a, const std::set<std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// `velmora ARGS` started in the folder with standard output and error to
// files of its own, the signals as this process has them.
pid_t startVelmora(const e2e::Folder& folder, const std::vector<std::string>& args,
                   const std::string& output) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::chdir(folder.path().c_str()) != 0) ::_exit(127);
  const int out = ::open((output + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open((output + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  std::vector<char*> argv{const_cast<char*>(VELMORA_BINARY)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(VELMORA_BINARY, argv.data());
  ::_exit(127);
}

// The exit status of a started run; -1 when it did not exit.
int exitStatusOf(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Arguments that share a base name, the same file twice included, each get
// a stem of their own, numbered by their place among the arguments.
TEST(PlotNames, ArgumentsSharingABaseNameAreNumbered) {
  const PlotNames names({"a/X.DAT", "Y.DAT", "b/X.dat", "X.DAT", "Y.csv", "Z.DAT", "Z.DAT", "W.DAT"});
  const std::vector<std::string> expected = {"X-1", "Y-2", "X-3", "X-4", "Y-5", "Z-6", "Z-7", "W"};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(names.stem(i), expected[i]) << i;
}

// A numbered stem that another argument has as its own takes the argument
// number once more: three files, three names.
TEST(PlotNames, ANumberedStemNeverMeetsAnotherFilesStem) {
  const struct {
    std::vector<std::string> files, stems;
  } cases[] = {
      {{"d1/A.DAT", "d2/A.DAT", "A-1.DAT"}, {"A-1", "A-2", "A-1-3"}},
      {{"A-1.DAT", "d1/A.DAT", "d2/A.DAT"}, {"A-1", "A-2", "A-3"}},
      {{"A.DAT", "x/A.DAT", "A-2.DAT", "A-2-3.DAT"}, {"A-1", "A-2", "A-2-3", "A-2-3-4"}},
  };
  for (const auto& c : cases) {
    const PlotNames names(c.files);
    for (size_t i = 0; i < c.stems.size(); ++i) EXPECT_EQ(names.stem(i), c.stems[i]) << c.files[i];
  }
}

// The data the plotter cannot scale: two failures 1.2E-7 apart, whose x-axis
// steps (2E-8) are below what the driver labels.
constexpr const char* kNarrowData = "1.0000001\n1.0000002\n";

// A page the plotter refuses is the record's error; the graphs and the
// pages that could be drawn are written beside it.
TEST(BatchPlotFiles, APlotThatStopsIsTheRecordsError) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  folder.write("NARROW.DAT", kNarrowData);
  const auto run = runVelmora(folder, "analyze NARROW.DAT BEARINGS.DAT --format=json --plots=out");
  EXPECT_EQ(run.exitStatus, 1);
  const std::string message =
      "the plotter stopped the page of the probability plot: X-axis divisions,  2E-08 are too small; "
      "NARROW-weibull-probability-page.hpgl, .svg and .pdf not written; the plotter stopped the page of "
      "the CDF plot: X-axis divisions,  2E-08 are too small; NARROW-weibull-cdf-page.hpgl, .svg and .pdf "
      "not written";
  EXPECT_EQ(run.err, "velmora analyze: NARROW.DAT (Weibull): " + message + "\n");
  const size_t lineEnd = run.out.find('\n');
  ASSERT_NE(lineEnd, std::string::npos);
  EXPECT_NE(run.out.substr(0, lineEnd).find("\"error\":\"" + message + "\"}"), std::string::npos)
      << run.out;
  // The other file's record has no error and its plots are there; of the
  // stopped one, the graph screens without the refused pages.
  EXPECT_NE(run.out.find("\"error\":null}", lineEnd), std::string::npos);
  std::set<std::string> expected = plotSet("BEARINGS-weibull");
  expected.insert({"NARROW-weibull-probability.png", "NARROW-weibull-cdf.png", "NARROW-weibull-life-probability.svg",
                   "NARROW-weibull-life-reliability.svg", "NARROW-weibull-life-hazard.svg"});
  EXPECT_EQ(namesIn(folder.path() / "out"), expected);
}

// Without --force any name of the set already taken refuses the whole set
// and leaves every file as it was; with it, the set replaces what is there,
// read-only files included.
TEST(BatchPlotFiles, ExistingFilesAreKeptUnlessForced) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  ASSERT_EQ(runVelmora(folder, "analyze BEARINGS.DAT --plots=out").exitStatus, 0);
  const auto first = contents(folder, "out");
  ASSERT_EQ(namesIn(folder.path() / "out"), plotSet("BEARINGS-weibull"));

  folder.write("out/BEARINGS-weibull-probability.png", "old");
  fs::permissions(folder.path() / "out/BEARINGS-weibull-probability.png", fs::perms::owner_read);
  auto before = contents(folder, "out");
  auto run = runVelmora(folder, "analyze BEARINGS.DAT --plots=out");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "velmora analyze: BEARINGS.DAT (Weibull): out/BEARINGS-weibull-probability.png exists "
            "(--force replaces it)\n");
  EXPECT_EQ(contents(folder, "out"), before);

  run = runVelmora(folder, "analyze BEARINGS.DAT --plots=out --force");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const auto replaced = contents(folder, "out");
  EXPECT_EQ(replaced.at("BEARINGS-weibull-probability.png"), first.at("BEARINGS-weibull-probability.png"));
  EXPECT_EQ(replaced.at("BEARINGS-weibull-cdf-page.hpgl"), first.at("BEARINGS-weibull-cdf-page.hpgl"));

  // One file of another set is enough to refuse that set, and only that one.
  e2e::Folder other;
  other.copySample("BEARINGS.DAT");
  fs::create_directory(other.path() / "out");
  other.write("out/BEARINGS-normal-cdf-page.pdf", "old");
  run = runVelmora(other, "analyze BEARINGS.DAT --dist=all --plots=out");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "velmora analyze: BEARINGS.DAT (Normal): out/BEARINGS-normal-cdf-page.pdf exists (--force "
            "replaces it)\n");
  EXPECT_EQ(namesIn(other.path() / "out"),
            joined(joined(plotSet("BEARINGS-weibull"), plotSet("BEARINGS-lognormal")),
                   {"BEARINGS-normal-cdf-page.pdf"}));
  EXPECT_EQ(other.read("out/BEARINGS-normal-cdf-page.pdf"), "old");
}

// Links planted where the program writes: at the temporary name it used to
// write the image through, and at a name of the set. Neither link's file is
// ever written; --force replaces the link at the set's name by the file.
TEST(BatchPlotFiles, PlantedLinksAreNeverFollowed) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  fs::create_directory(folder.path() / "out");
  folder.write("victim1", "mine");
  folder.write("victim2", "mine");
  fs::create_symlink(folder.path() / "victim1", folder.path() / "out/BEARINGS-weibull-probability.png.tmp");
  fs::create_symlink(folder.path() / "victim2", folder.path() / "out/BEARINGS-weibull-cdf.png");

  auto run = runVelmora(folder, "analyze BEARINGS.DAT --plots=out");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("out/BEARINGS-weibull-cdf.png exists"), std::string::npos) << run.err;
  run = runVelmora(folder, "analyze BEARINGS.DAT --plots=out --force");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(folder.read("victim1"), "mine");
  EXPECT_EQ(folder.read("victim2"), "mine");
  EXPECT_TRUE(fs::is_symlink(folder.path() / "out/BEARINGS-weibull-probability.png.tmp"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.path() / "out/BEARINGS-weibull-cdf.png")));
  EXPECT_TRUE(folder.read("out/BEARINGS-weibull-cdf.png").starts_with("\x89PNG"));
  EXPECT_EQ(namesIn(folder.path() / "out"),
            joined(plotSet("BEARINGS-weibull"), {"BEARINGS-weibull-probability.png.tmp"}));
}

// A disk that fills up: the file-size limit fails a write part of the way
// through, as a full disk does (SIGXFSZ ignored, as the limit's signal would
// end the program otherwise). The failure is reported and the set is not
// there, neither in part nor as temporaries.
TEST(BatchPlotFiles, AFullDiskLeavesNoFileOfTheSet) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  fs::create_directory(folder.path() / "out");
  // 32 blocks of 512 bytes: more than an image, less than a page's SVG.
  const auto run =
      runVelmora(folder, "analyze BEARINGS.DAT --dist=all --plots=out", "trap '' XFSZ; ulimit -f 32;");
  EXPECT_EQ(run.exitStatus, 1);
  for (const char* dist : {"Weibull", "Normal", "Lognormal"}) {
    const std::string prefix =
        "velmora analyze: BEARINGS.DAT (" + std::string(dist) + "): cannot write out/BEARINGS-";
    EXPECT_NE(run.err.find(prefix), std::string::npos) << run.err;
  }
  EXPECT_NE(run.err.find("-page.svg: File too large\n"), std::string::npos) << run.err;
  EXPECT_EQ(namesIn(folder.path() / "out"), std::set<std::string>{});
}

// Runs sharing one plot folder at the same time: runs of other files, and
// runs of the same file replacing each other's sets. Every run succeeds and
// every set is whole, with no temporary left.
TEST(BatchPlotFiles, RunsSharingAFolderDoNotCollide) {
  e2e::Folder folder;
  for (const char* sample : {"BEARINGS.DAT", "MIXED.DAT", "CENSORED.DAT"}) folder.copySample(sample);
  constexpr int kRounds = 3;  // each round starts all four runs at once
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    std::error_code ignored;
    fs::remove_all(folder.path() / "out", ignored);
    const std::vector<std::vector<std::string>> runs = {
        {"analyze", "BEARINGS.DAT", "--dist=all", "--plots=out"},
        {"analyze", "MIXED.DAT", "--dist=all", "--plots=out"},
        {"analyze", "CENSORED.DAT", "--dist=all", "--plots=out", "--force"},
        {"analyze", "CENSORED.DAT", "--dist=all", "--plots=out", "--force"},
    };
    std::vector<pid_t> pids;
    for (size_t i = 0; i < runs.size(); ++i)
      pids.push_back(startVelmora(folder, runs[i], ".run" + std::to_string(i)));
    for (size_t i = 0; i < pids.size(); ++i)
      EXPECT_EQ(exitStatusOf(pids[i]), 0) << folder.read(".run" + std::to_string(i) + ".err");
    std::set<std::string> expected;
    for (const char* stem : {"BEARINGS", "MIXED", "CENSORED"})
      for (const char* dist : {"weibull", "normal", "lognormal"})
        expected = joined(expected, plotSet(std::string(stem) + "-" + dist));
    EXPECT_EQ(namesIn(folder.path() / "out"), expected);
    for (const char* dist : {"weibull", "normal", "lognormal"}) {
      const std::string image = folder.read("out/CENSORED-" + std::string(dist) + "-cdf.png");
      EXPECT_TRUE(image.starts_with("\x89PNG") && image.ends_with(std::string("IEND\xAE\x42\x60\x82", 8)));
    }
  }
}

// The files of a folder with the PDF pages' time of making taken out (they
// carry the second they were written in).
std::map<std::string, std::string> timelessContents(const e2e::Folder& folder, const std::string& dir) {
  auto files = contents(folder, dir);
  for (auto& [name, bytes] : files) {
    const size_t at = bytes.find("/CreationDate (D:");
    if (at != std::string::npos) bytes.erase(at, bytes.find(')', at) - at);
  }
  return files;
}

// Runs replacing one set at the same time, each with bounds at a confidence
// of its own (so its probability graph and page differ from the others'):
// the eight files on disk after every round are one run's, never a mix.
TEST(BatchPlotFiles, ConcurrentForcedRunsLeaveOneRunsSet) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  const std::vector<std::string> confidences = {"50", "60", "70", "80", "90", "95"};
  const std::set<std::string> names = plotSet("BEARINGS-weibull");
  // Each run's set alone, to know its bytes.
  std::vector<std::map<std::string, std::string>> sets;
  for (const std::string& c : confidences) {
    const auto run = runVelmora(folder, "analyze BEARINGS.DAT --confidence=" + c + " --plots=ref" + c);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    sets.push_back(timelessContents(folder, "ref" + c));
    ASSERT_EQ(namesIn(folder.path() / ("ref" + c)), names);
  }
  for (const char* differs : {"BEARINGS-weibull-probability.png", "BEARINGS-weibull-cdf.png",
                              "BEARINGS-weibull-probability-page.pdf"})
    ASSERT_NE(sets[0].at(differs), sets[1].at(differs)) << differs;

  constexpr int kRounds = 12;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    std::vector<pid_t> pids;
    for (size_t i = 0; i < confidences.size(); ++i)
      pids.push_back(startVelmora(
          folder, {"analyze", "BEARINGS.DAT", "--confidence=" + confidences[i], "--plots=out", "--force"},
          ".run" + std::to_string(i)));
    for (size_t i = 0; i < pids.size(); ++i)
      EXPECT_EQ(exitStatusOf(pids[i]), 0) << folder.read(".run" + std::to_string(i) + ".err");
    const auto onDisk = timelessContents(folder, "out");
    std::string from;  // the run each file is from
    for (const auto& [name, bytes] : onDisk)
      for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i].count(name) && sets[i].at(name) == bytes) from += name + ":" + confidences[i] + " ";
    EXPECT_EQ(std::count(sets.begin(), sets.end(), onDisk), 1)
        << "a set of files from different runs: " << from;
  }
}

// A run that finds the plot folder locked by another waits for it; a holder
// that dies gives the lock up with its process, and one that keeps it fails
// the set after ten seconds, writing nothing.
TEST(BatchPlotFiles, ALockedFolderIsWaitedForAtMostTenSeconds) {
  const struct {
    const char* name;
    bool holderKilled;  // one second into the run
    int exitStatus;
    const char* err;
  } cases[] = {
      {"HolderDies", true, 0, ""},
      {"HolderKeepsIt", false, 1,
       "velmora analyze: BEARINGS.DAT (Weibull): out/BEARINGS-weibull-: not written: another run kept the "
       "folder out locked for 10 seconds\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Folder folder;
    folder.copySample("BEARINGS.DAT");
    fs::create_directory(folder.path() / "out");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
      const int fd = ::open((folder.path() / "out").c_str(), O_RDONLY | O_DIRECTORY);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      if (::write(ready[1], "x", 1) != 1) ::_exit(1);
      ::pause();
      ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    const auto start = std::chrono::steady_clock::now();
    const pid_t run = startVelmora(folder, {"analyze", "BEARINGS.DAT", "--plots=out"}, ".run");
    if (c.holderKilled) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      ::kill(holder, SIGKILL);
    }
    EXPECT_EQ(exitStatusOf(run), c.exitStatus);
    const auto took = std::chrono::steady_clock::now() - start;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(folder.read(".run.err"), c.err);
    EXPECT_EQ(namesIn(folder.path() / "out"),
              c.exitStatus == 0 ? plotSet("BEARINGS-weibull") : std::set<std::string>{});
    if (c.holderKilled) {
      EXPECT_LT(took, std::chrono::seconds(8));
    } else {
      EXPECT_GE(took, std::chrono::seconds(10));
      EXPECT_LT(took, std::chrono::seconds(16));
    }
  }
}

// A set a run was renaming into place when it was killed: three files under
// their names, five still as its temporaries. A rerun without --force tells
// it apart from a whole set, removes the dead run's temporaries and keeps
// the three files; with --force the set is written whole. Names that only
// look like temporaries, and another set's temporaries, are left alone.
TEST(BatchPlotFiles, ASetLeftHalfRenamedIsToldAndReplaced) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  ASSERT_EQ(runVelmora(folder, "analyze BEARINGS.DAT --plots=ref").exitStatus, 0);
  const auto whole = contents(folder, "ref");
  const std::vector<std::string> placed = {"BEARINGS-weibull-probability.png",
                                           "BEARINGS-weibull-probability-page.hpgl",
                                           "BEARINGS-weibull-probability-page.svg"};
  const std::set<std::string> bystanders = {".BEARINGS-weibull-cdf.png.tmp",
                                            ".BEARINGS-weibull-cdf.png.0123456789abcdeg.tmp",
                                            ".BEARINGS-normal-cdf.png.0123456789abcdef.tmp"};
  const std::string incomplete =
      "velmora analyze: BEARINGS.DAT (Weibull): out/BEARINGS-weibull-: an incomplete set (3 of 11 files, left "
      "by a run that stopped); --force replaces it\n";
  const std::string exists =
      "velmora analyze: BEARINGS.DAT (Weibull): out/BEARINGS-weibull-probability.png exists (--force "
      "replaces it)\n";
  const struct {
    const char* name;
    std::vector<std::pair<const char*, std::string>> reruns;  // arguments after the file, message
  } cases[] = {
      {"RerunThenForce",
       {{"--plots=out", incomplete}, {"--plots=out", exists}, {"--plots=out --force", ""}}},
      {"ForceAtOnce", {{"--plots=out --force", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove_all(folder.path() / "out", ignored);
    fs::create_directory(folder.path() / "out");
    int n = 0;
    for (const auto& [name, bytes] : whole) {
      const bool isPlaced = std::find(placed.begin(), placed.end(), name) != placed.end();
      folder.write(
          "out/" + (isPlaced ? name : "." + name + ".5a3f0c9e1b7d" + std::to_string(2000 + n++) + ".tmp"),
          bytes);
    }
    for (const std::string& name : bystanders) folder.write("out/" + name, "other");
    ASSERT_EQ(namesIn(folder.path() / "out").size(), whole.size() + bystanders.size());
    for (const auto& [args, err] : c.reruns) {
      SCOPED_TRACE(args);
      const auto run = runVelmora(folder, "analyze BEARINGS.DAT " + std::string(args));
      EXPECT_EQ(run.exitStatus, err.empty() ? 0 : 1);
      EXPECT_EQ(run.err, err);
      const std::set<std::string> left =
          err.empty() ? plotSet("BEARINGS-weibull") : std::set<std::string>(placed.begin(), placed.end());
      EXPECT_EQ(namesIn(folder.path() / "out"), joined(left, bystanders));
    }
    // A PDF page carries the second it was made; the rest of its bytes are
    // the drawing.
    auto undated = [](std::string bytes) {
      const size_t at = bytes.find("/CreationDate (");
      if (at != std::string::npos) bytes.erase(at, bytes.find(')', at) + 1 - at);
      return bytes;
    };
    for (const auto& [name, bytes] : whole)
      EXPECT_EQ(undated(folder.read("out/" + name)), undated(bytes)) << name;
    for (const std::string& name : bystanders) EXPECT_EQ(folder.read("out/" + name), "other");
  }
}

// --force replaces a set as a whole: a page the plotter refuses this time
// does not stay behind from the set it replaces. Data of which nothing can
// be drawn replaces nothing, and the old set stays.
TEST(BatchPlotFiles, AForcedSetKeepsNoPageOfTheSetItReplaced) {
  const struct {
    const char* name;
    const char* file;
    const char* data;
    const char* errPart;
    std::set<std::string> newFiles;  // the set's files written by the run; the others must be gone
    bool oldKept;
  } cases[] = {
      {"PagesRefused",
       "NARROW.DAT",
       kNarrowData,
       "the plotter stopped the page",
       {"NARROW-weibull-probability.png", "NARROW-weibull-cdf.png", "NARROW-weibull-life-probability.svg",
        "NARROW-weibull-life-reliability.svg", "NARROW-weibull-life-hazard.svg"},
       false},
      {"NothingDrawn",
       "NARROW.csv",
       "start,end,count\n0.048352,0.256988,18\n0.256988,,30\n",
       "no plots: the nonparametric estimate has one step below F = 1",
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Folder folder;
    folder.write(c.file, c.data);
    fs::create_directory(folder.path() / "out");
    for (const std::string& name : plotSet("NARROW-weibull")) folder.write("out/" + name, "old");
    const auto run = runVelmora(folder, std::string("analyze ") + c.file + " --plots=out --force");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
    EXPECT_EQ(namesIn(folder.path() / "out"), c.oldKept ? plotSet("NARROW-weibull") : c.newFiles);
    for (const std::string& name : namesIn(folder.path() / "out"))
      EXPECT_EQ(folder.read("out/" + name) == "old", c.newFiles.count(name) == 0) << name;
  }
}

// A stop signal in the middle of a run of many plots: the run ends with the
// signal's status, prints whole records only, and leaves whole sets only,
// without a temporary.
TEST(BatchPlotFiles, AStopSignalEndsTheRunInOrder) {
  struct Case {
    const char* name;
    int signal;
  };
  for (const Case c : {Case{"SIGTERM", SIGTERM}, Case{"SIGINT", SIGINT}, Case{"SIGHUP", SIGHUP}}) {
    SCOPED_TRACE(c.name);
    e2e::Folder folder;
    folder.copySample("STRENGTH.DAT");
    constexpr int kCopies = 60;  // each copy gets plots of its own, a few seconds in all
    std::vector<std::string> args = {"analyze", "--dist=all", "--format=json", "--jobs=2", "--plots=out"};
    for (int i = 0; i < kCopies; ++i) args.push_back("STRENGTH.DAT");
    const pid_t pid = startVelmora(folder, args, ".run");
    // The signal comes once the first set is in place: the handlers are in
    // force and the run is under way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!folder.exists("out/STRENGTH-1-weibull-cdf-page.pdf") &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(pid, c.signal);
    EXPECT_EQ(exitStatusOf(pid), 128 + c.signal);

    const std::set<std::string> names = namesIn(folder.path() / "out");
    std::map<std::string, std::set<std::string>> sets;  // by stem and distribution
    for (const std::string& name : names) {
      EXPECT_FALSE(name.starts_with(".")) << "a temporary left: " << name;
      const size_t life = name.find("-life-");
      const size_t graph = life != std::string::npos ? life
                           : name.find(name.find("-cdf") != std::string::npos ? "-cdf" : "-probability");
      sets[name.substr(0, graph)].insert(name);
    }
    EXPECT_LT(sets.size(), 3u * kCopies) << "the run ended before the signal";
    for (const auto& [stem, files] : sets) EXPECT_EQ(files, plotSet(stem));
    const std::string out = folder.read(".run.out");
    EXPECT_TRUE(out.empty() || out.ends_with("}\n")) << out.substr(out.size() > 200 ? out.size() - 200 : 0);
  }
}

}  // namespace
}  // namespace velmora
