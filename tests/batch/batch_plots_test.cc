// The files of `velmora analyze --plots=DIR` end to end: a set for each file
// and distribution written whole or not at all, through temporaries that
// never follow a link and never collide with another run's, existing files
// kept unless --force, a plot that stops and a stop signal reported as such.
#include "batch/batch_plots.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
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

// The eight files of one file and distribution.
std::set<std::string> plotSet(const std::string& stem) {
  std::set<std::string> names;
  for (const char* graph : {"probability", "cdf"})
    for (const char* ending : {".png", "-page.hpgl", "-page.svg", "-page.pdf"})
      names.insert(stem + "-" + graph + ending);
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
  expected.insert({"NARROW-weibull-probability.png", "NARROW-weibull-cdf.png"});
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
      const size_t graph = name.find(name.find("-cdf") != std::string::npos ? "-cdf" : "-probability");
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
