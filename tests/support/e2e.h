// End-to-end runs of the real program: a fresh folder, a key script, the
// headless front end, and the screen log read back.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::e2e {

// A temporary folder that is removed with the object.
class Folder {
 public:
  Folder() {
    std::string templ = (std::filesystem::temp_directory_path() / "velmora_e2e_XXXXXX").string();
    path_ = ::mkdtemp(templ.data());
    std::filesystem::permissions(path_, std::filesystem::perms(0755));
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms(0755), ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(path_ / name, std::ios::binary) << content;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
  void copySample(const std::string& name) const {
    std::filesystem::copy_file(std::filesystem::path(VELMORA_SOURCE_DIR) / "samples" / name, path_ / name);
  }

 private:
  std::filesystem::path path_;
};

struct Run {
  int exitStatus = -1;
  std::string log;
  // The screens of the log, each with its header line.
  std::vector<std::string> screens;
  // Screens whose text holds the given text.
  bool anyScreenHas(const std::string& text) const {
    for (const auto& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

inline std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs the program in the folder with the key script and extra arguments.
// With asUser, the run drops root rights (for permission tests).
inline Run runProgram(const Folder& folder, const std::string& script, const std::string& extraArgs = "",
                      bool asNobody = false) {
  folder.write(".keys", script);
  std::string command = "cd " + shellQuote(folder.path().string()) + " && ";
  if (asNobody) command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  command += shellQuote(VELMORA_BINARY) + " --headless --keys=.keys --screen-log=.log " + extraArgs +
             " </dev/null >/dev/null 2>.stderr";
  Run run;
  const int status = std::system(command.c_str());
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.log = folder.read(".log");
  size_t start = run.log.find("=== screen ");
  while (start != std::string::npos) {
    const size_t next = run.log.find("\n=== screen ", start + 1);
    run.screens.push_back(
        run.log.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start));
    start = next == std::string::npos ? next : next + 1;
  }
  return run;
}

// Starts the program in the folder as runProgram does, without waiting for
// it: the child's process id (stdout to .stdout, stderr to .stderr).
inline pid_t startProgram(const Folder& folder, const std::string& script,
                          const std::vector<std::string>& extraArgs) {
  folder.write(".keys", script);
  std::vector<std::string> args = {VELMORA_BINARY, "--headless", "--keys=.keys", "--screen-log=.log"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  const std::string dir = folder.path().string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::freopen("/dev/null", "r", stdin);
    ::freopen(".stdout", "w", stdout);
    ::freopen(".stderr", "w", stderr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Waits for a child of startProgram: its exit status, or -1 when it did not
// exit (killed by a signal).
inline int waitProgram(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Row r (1-based) of a logged text screen, without trailing blanks.
inline std::string screenRow(const std::string& screen, int row) {
  std::istringstream in(screen);
  std::string line;
  std::getline(in, line);  // header
  for (int r = 1; r <= row; ++r)
    if (!std::getline(in, line)) return "";
  return line;
}

}  // namespace velmora::e2e
