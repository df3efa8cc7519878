#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/stop_signals.h"

namespace velmora {
namespace {

// Between tries: short against a holder's few renames, long enough not to
// spin.
constexpr std::chrono::milliseconds kRetryEvery{5};

std::string secondsText(std::chrono::milliseconds wait) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

}  // namespace

FolderLock::FolderLock(const std::string& dir, std::chrono::milliseconds wait) {
  fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = "cannot open the folder " + dir + ": " + std::strerror(errno);
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      error_ = error == EWOULDBLOCK
                   ? "another run kept the folder " + dir + " locked for " + secondsText(wait)
                   : "cannot lock the folder " + dir + ": " + std::strerror(error);
      ::close(fd_);
      fd_ = -1;
      return;
    }
    if (pendingStopSignal() != 0) {
      ::close(fd_);  // the destructor does not run for a constructor that throws
      fd_ = -1;
      throwIfStopRequested();
    }
    std::this_thread::sleep_for(kRetryEvery);
  }
}

FolderLock::~FolderLock() {
  // Closing the only descriptor of the open folder gives the lock up.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace velmora
