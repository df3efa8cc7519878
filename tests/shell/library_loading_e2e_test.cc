// What the program loads: the batch commands and --version only the C and
// C++ runtimes (and zlib); plots the page library beside the program; the
// interactive program the terminal library, never one found in the current
// folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace velmora {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct Loaded {
  int exitStatus = -1;
  std::vector<std::string> libraries;  // every shared object initialised, as the loader names it
  std::string errors;                  // standard error without the loader's lines
};

// Runs program with args in folder under the loader's report of the
// libraries it initialises (LD_DEBUG=libs, on standard error).
Loaded runLoading(const e2e::Folder& folder, const std::string& program, const std::string& args) {
  const std::string command = "cd " + e2e::shellQuote(folder.path().string()) +
                              " && LD_DEBUG=libs setsid " + e2e::shellQuote(program) + " " + args +
                              " </dev/null >/dev/null 2>.loader";
  const int status = std::system(command.c_str());
  Loaded loaded;
  loaded.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(folder.read(".loader"));
  // The loader's lines begin with the process number and a colon.
  const std::regex loaderLine(R"(^\s*[0-9]+:)");
  for (std::string line; std::getline(lines, line);) {
    if (!std::regex_search(line, loaderLine)) {
      loaded.errors += line + "\n";
      continue;
    }
    const size_t at = line.find("calling init: ");
    if (at != std::string::npos) loaded.libraries.push_back(line.substr(at + 14));
  }
  return loaded;
}

bool anyNamed(const std::vector<std::string>& libraries, const std::string& part) {
  for (const std::string& library : libraries)
    if (library.find(part) != std::string::npos) return true;
  return false;
}

const char* const kDrawingLibraries[] = {"libncurses", "libtinfo", "libchafa", "libglib", "libpng",
                                          "libcairo",   "libX11",   "libxcb",   "libvelmora-"};

TEST(LibraryLoading, CommandsThatDrawNothingLoadNoDrawingLibrary) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  folder.write("parts.csv", "10,F\n20,S\n30,F\n");
  for (const char* args : {"--version", "--help", "analyze BEARINGS.DAT", "analyze BEARINGS.DAT --format=json",
                           "analyze BEARINGS.DAT --format=csv --dist=all", "import parts.csv --force"}) {
    SCOPED_TRACE(args);
    const Loaded loaded = runLoading(folder, VELMORA_BINARY, args);
    EXPECT_EQ(loaded.exitStatus, 0);
    for (const char* library : kDrawingLibraries) {
      EXPECT_FALSE(anyNamed(loaded.libraries, library)) << library;
    }
    // The loader, libc, libm, libstdc++, libgcc_s and zlib.
    if (!kSanitized) {
      EXPECT_LE(loaded.libraries.size(), 8u);
    }
  }
}

TEST(LibraryLoading, PlotsLoadThePageLibraryBesideTheProgramAndNoTerminalLibrary) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  const Loaded loaded = runLoading(folder, VELMORA_BINARY, "analyze BEARINGS.DAT --plots=plots");
  EXPECT_EQ(loaded.exitStatus, 0);
  const std::string beside = std::filesystem::path(VELMORA_BINARY).parent_path() / "libvelmora-pages.so";
  EXPECT_TRUE(anyNamed(loaded.libraries, beside));
  EXPECT_TRUE(anyNamed(loaded.libraries, "libcairo"));
  EXPECT_TRUE(anyNamed(loaded.libraries, "libpng"));
  EXPECT_FALSE(anyNamed(loaded.libraries, "libncurses"));
  EXPECT_FALSE(anyNamed(loaded.libraries, "libchafa"));
  EXPECT_TRUE(folder.exists("plots/BEARINGS-weibull-cdf-page.pdf"));
}

TEST(LibraryLoading, TheInteractiveProgramLoadsTheTerminalLibraryWithAllItNeedsFromTheProgram) {
  e2e::Folder folder;
  // Without a terminal the front end itself refuses: the library was loaded
  // with every symbol it takes from the program resolved.
  const Loaded loaded = runLoading(folder, VELMORA_BINARY, "");
  EXPECT_EQ(loaded.exitStatus, 2);
  EXPECT_TRUE(anyNamed(loaded.libraries, "libvelmora-terminal.so"));
  EXPECT_NE(loaded.errors.find("there is no terminal to run on"), std::string::npos) << loaded.errors;
}

TEST(LibraryLoading, AProgramWithoutItsLibrariesAnalyzesAndNeverTakesThemFromTheCurrentFolder) {
  e2e::Folder alone;
  const std::string program = (alone.path() / "velmora").string();
  std::filesystem::copy_file(VELMORA_BINARY, program);
  // The current folder holds the libraries; the program's folder does not.
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  const std::filesystem::path build = std::filesystem::path(VELMORA_BINARY).parent_path();
  for (const char* library : {"libvelmora-pages.so", "libvelmora-terminal.so"})
    std::filesystem::copy_file(build / library, folder.path() / library);

  EXPECT_EQ(runLoading(folder, program, "analyze BEARINGS.DAT").exitStatus, 0);
  const Loaded interactive = runLoading(folder, program, "");
  EXPECT_EQ(interactive.exitStatus, 2);
  EXPECT_FALSE(anyNamed(interactive.libraries, "libvelmora-"));
  EXPECT_NE(interactive.errors.find("velmora: the terminal front end cannot be loaded: " + alone.path().string() +
                                    "/libvelmora-terminal.so"),
            std::string::npos)
      << interactive.errors;
  const Loaded plots = runLoading(folder, program, "analyze BEARINGS.DAT --plots=plots");
  EXPECT_EQ(plots.exitStatus, 1);
  EXPECT_FALSE(anyNamed(plots.libraries, "libvelmora-"));
  EXPECT_FALSE(folder.exists("plots/BEARINGS-weibull-cdf.png"));
}

}  // namespace
}  // namespace velmora
