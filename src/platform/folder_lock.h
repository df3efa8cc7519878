// An exclusive lock on a folder, taken with flock on the folder itself: it
// leaves no file behind, and a process that dies gives it up with its
// descriptors, so a lock is never left over. Each FolderLock opens the
// folder afresh, so two of them conflict within one process as well.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace velmora {

class FolderLock {
 public:
  // Takes the lock on dir, trying again every few milliseconds for up to
  // wait while another holder has it; a stop signal that comes meanwhile
  // throws StopRequested. error() tells why it is not held.
  FolderLock(const std::string& dir, std::chrono::milliseconds wait);
  // Gives the lock up.
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Why the lock is not held (another holder kept it, or the folder cannot
  // be opened); nothing when it is.
  const std::optional<std::string>& error() const { return error_; }

 private:
  int fd_ = -1;
  std::optional<std::string> error_;
};

}  // namespace velmora
