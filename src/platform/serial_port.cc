#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>
#include <utility>

#include "platform/atomic_file_write.h"
#include "platform/program_error.h"
#include "platform/stop_signals.h"

namespace velmora {
namespace {

// Runs an operation of the plotter's file or device: any failure but the
// time-out becomes the plotter's own, 25 (Device fault), with its reason,
// so that a folder that went away stops the plot and not the program.
template <typename Operation>
void asDeviceFault(Operation operation) {
  try {
    operation();
  } catch (const ProgramError& error) {
    if (error.code() == err::kDeviceTimeout) throw;
    throw ProgramError(err::kDeviceFault, error.location(), error.reason());
  }
}

using Clock = std::chrono::steady_clock;

// The longest single sleep of a wait, so that a stop signal is seen soon.
constexpr int kLongestPollMs = 100;

// Milliseconds left until the deadline, at most kLongestPollMs; 0 when past.
int pollSlice(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return 0;
  return static_cast<int>(std::min<long long>(left, kLongestPollMs));
}

// SIGPIPE held back while one write runs: a reader that went away (a FIFO)
// is an EPIPE error of the write, not the end of the program.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigpending(&before_);
    pthread_sigmask(SIG_BLOCK, &pipe, &old_);
  }
  ~SigpipeHeld() {
    // Take away a SIGPIPE this write raised, then unblock.
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) && !sigismember(&before_, SIGPIPE)) {
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      const timespec now{0, 0};
      sigtimedwait(&pipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t old_{};
  sigset_t before_{};
};

// Writes all bytes to a non-blocking descriptor, waiting for the device to
// take them until the deadline; past it, Device timeout.
void writeWithin(int fd, std::string_view bytes, Clock::time_point deadline, int32_t location) {
  SigpipeHeld held;
  while (!bytes.empty()) {  // every pass writes, or waits at most one slice
    throwIfStopRequested();
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
      continue;
    }
    if (written < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) raiseErrno(location);
    const int slice = pollSlice(deadline);
    if (slice == 0) raiseError(err::kDeviceTimeout, location);
    pollfd ready{fd, POLLOUT, 0};
    ::poll(&ready, 1, slice);
  }
}

// Opens a path without blocking. A FIFO without a reader refuses a
// non-blocking open (ENXIO): the open is tried again until the deadline.
int openWithin(const std::string& path, int flags, Clock::time_point deadline, int32_t location) {
  for (;;) {  // ends with the descriptor, an error, or at the deadline
    throwIfStopRequested();
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    const int error = errno;
    struct stat info;
    const bool fifoWithoutReader =
        error == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    if (error != EINTR && !fifoWithoutReader) raiseErrnoError(error, location);
    const int slice = pollSlice(deadline);
    if (slice == 0) raiseError(err::kDeviceTimeout, location);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(slice, TtySerialPort::kCtsPollMs)));
  }
}

// The settings of a device's line that matter for the plotter, without the
// character size and parity, which a line without framing (a
// pseudo-terminal) does not keep.
bool sameKeptSettings(const struct termios& a, const struct termios& b) {
  const tcflag_t framing = CSIZE | PARENB | PARODD | CMSPAR;
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         (a.c_cflag & ~framing) == (b.c_cflag & ~framing) && cfgetospeed(&a) == cfgetospeed(&b) &&
         cfgetispeed(&a) == cfgetispeed(&b);
}

void closeDescriptor(int& fd) {
  if (fd < 0) return;
  ::close(fd);
  fd = -1;
}

// Anything at the name, a link too (wherever it leads): never a name to write.
bool pathExists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

void applyPlotterLineSettings(struct termios& attributes) {
  ::cfmakeraw(&attributes);
  attributes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  attributes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARODD | CSTOPB | CRTSCTS);
  attributes.c_cflag |= CS7 | PARENB | CMSPAR | CLOCAL | CREAD;
  ::cfsetospeed(&attributes, B9600);
  ::cfsetispeed(&attributes, B9600);
}

// ---- terminal device ------------------------------------------------------

TtySerialPort::TtySerialPort(std::string path, int ctsLimitMs, ClearToSend clearToSend)
    : path_(std::move(path)), ctsLimitMs_(ctsLimitMs), clearToSend_(std::move(clearToSend)) {}

TtySerialPort::~TtySerialPort() { closeDescriptor(fd_); }

std::optional<bool> TtySerialPort::modemClearToSend(int fd) {
  int status = 0;
  if (::ioctl(fd, TIOCMGET, &status) != 0) return std::nullopt;
  return (status & TIOCM_CTS) != 0;
}

void TtySerialPort::open(int32_t location) {
  closeDescriptor(fd_);
  // Non-blocking for good: without CLOCAL yet a serial open may wait for
  // carrier, and every write waits through poll, within the limit.
  fd_ =
      openWithin(path_, O_RDWR | O_NOCTTY, Clock::now() + std::chrono::milliseconds(ctsLimitMs_), location);
  struct termios attributes;
  if (::tcgetattr(fd_, &attributes) != 0) {
    int saved = errno;
    closeDescriptor(fd_);
    raiseError(errorCodeFromErrno(saved), location);
  }
  struct termios wanted = attributes;
  applyPlotterLineSettings(wanted);
  if (::tcsetattr(fd_, TCSANOW, &wanted) != 0) {
    // The C library reports settings the device cannot hold (the framing of
    // a pseudo-terminal) as EINVAL, even when all the others are in force
    // already, as at the second plot: that is no fault.
    struct termios now;
    const bool inForce = errno == EINVAL && ::tcgetattr(fd_, &now) == 0 && sameKeptSettings(now, wanted);
    if (!inForce) {
      closeDescriptor(fd_);
      raiseError(err::kDeviceFault, location);
    }
  }
  // The open raised request-to-send; the plotter's line keeps it down. A
  // device without modem lines refuses the call, which changes nothing.
  int rts = TIOCM_RTS;
  ::ioctl(fd_, TIOCMBIC, &rts);
  opened_ = true;
}

void TtySerialPort::waitClearToSend(Clock::time_point deadline, int32_t location) {
  for (;;) {  // ends with clear-to-send or at the deadline
    throwIfStopRequested();
    std::optional<bool> ready = clearToSend_(fd_);
    // No modem lines (a pseudo-terminal): nothing to wait for.
    if (!ready.has_value() || *ready) return;
    if (Clock::now() >= deadline) raiseError(err::kDeviceTimeout, location);
    std::this_thread::sleep_for(std::chrono::milliseconds(kCtsPollMs));
  }
}

void TtySerialPort::write(std::string_view bytes, int32_t location) {
  if (fd_ < 0) raiseError(err::kBadFileNameOrNumber, location);
  // One wait of at most the limit before each output: for clear-to-send,
  // then for room in the device's buffer.
  const auto deadline = Clock::now() + std::chrono::milliseconds(ctsLimitMs_);
  waitClearToSend(deadline, location);
  writeWithin(fd_, bytes, deadline, location);
}

void TtySerialPort::close() { closeDescriptor(fd_); }

std::string TtySerialPort::lastPlotReport() const { return opened_ ? "plot sent to " + path_ : ""; }

// ---- plain file -------------------------------------------------------------

FileSerialPort::FileSerialPort(std::string path, int limitMs) : path_(std::move(path)), limitMs_(limitMs) {}

FileSerialPort::~FileSerialPort() { closeDescriptor(fd_); }

void FileSerialPort::open(int32_t location) {
  closeDescriptor(fd_);
  asDeviceFault([&] {
    fd_ = openWithin(path_, O_WRONLY | O_CREAT | O_APPEND,
                     Clock::now() + std::chrono::milliseconds(limitMs_), location);
  });
  opened_ = true;
}

void FileSerialPort::write(std::string_view bytes, int32_t location) {
  if (fd_ < 0) raiseError(err::kBadFileNameOrNumber, location);
  asDeviceFault(
      [&] { writeWithin(fd_, bytes, Clock::now() + std::chrono::milliseconds(limitMs_), location); });
}

void FileSerialPort::close() { closeDescriptor(fd_); }

std::string FileSerialPort::lastPlotReport() const { return opened_ ? "plot added to " + path_ : ""; }

// ---- one file per plot ----------------------------------------------------

PlotFileSerialPort::PlotFileSerialPort(std::string directory, PenTable pens)
    : directory_(std::move(directory)), renderer_(pens) {}

PlotFileSerialPort::~PlotFileSerialPort() {
  // A plot cut short (the program stopped while plotting) keeps what the
  // plotter received, as the paper would.
  if (open_) writeFileAtomically(pathOf(lastName_), stream_);
}

std::string PlotFileSerialPort::pathOf(const std::string& name) const {
  if (directory_.empty()) return name;
  std::string path = directory_;
  if (path.front() == '-') path.insert(0, "./");  // never read as an option
  if (path.back() != '/') path += '/';
  return path + name;
}

void PlotFileSerialPort::open(int32_t location) {
  if (open_) close();
  // Plot numbers 1 to 99999: more plot files than any directory is meant for.
  constexpr int kMaxPlotNumber = 99999;
  for (int number = 1; number <= kMaxPlotNumber; ++number) {
    char base[16];
    std::snprintf(base, sizeof base, "plot%03d", number);
    std::string name = std::string(base) + ".hpgl";
    if (pathExists(pathOf(std::string(base) + ".svg")) || pathExists(pathOf(std::string(base) + ".pdf")))
      continue;
    // The number is claimed by an empty plot file, made with O_EXCL |
    // O_NOFOLLOW: a file or link that is there, or appears meanwhile (another
    // instance plotting), is never written through. The plot itself is
    // written whole on close.
    const int fd = ::open(pathOf(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      open_ = true;
      lastName_ = name;
      stream_.clear();
      written_.clear();
      failed_.clear();
      return;
    }
    if (errno != EEXIST) raiseErrno(location);
  }
  raiseError(err::kPathFileAccessError, location);
}

void PlotFileSerialPort::write(std::string_view bytes, int32_t location) {
  if (!open_) raiseError(err::kBadFileNameOrNumber, location);
  stream_.append(bytes);
}

void PlotFileSerialPort::discard() {
  if (!open_) return;
  open_ = false;
  ::unlink(pathOf(lastName_).c_str());
  stream_.clear();
  written_.clear();
  failed_.clear();
}

void PlotFileSerialPort::close() {
  if (!open_) return;
  open_ = false;
  written_.clear();
  failed_.clear();
  const auto note = [this](const std::string& path, int error) {
    if (error == 0) {
      written_.push_back(path);
    } else {
      failed_.push_back(path + " not written (" + std::strerror(error) + ")");
    }
  };
  const std::string plotPath = pathOf(lastName_);
  const int plotError = writeFileAtomically(plotPath, stream_);
  if (plotError != 0) ::unlink(plotPath.c_str());  // the empty file that claimed the number
  note(plotPath, plotError);

  const std::string name = lastName_.substr(0, lastName_.size() - std::string_view(".hpgl").size());
  auto freeSheet = [this] {
    // Sheet numbers 1 to 99999, like the plots; past them the last is tried.
    char sheet[16];
    for (int number = 1; number <= 99999; ++number) {
      std::snprintf(sheet, sizeof sheet, "sheet%03d.pdf", number);
      if (!pathExists(pathOf(sheet))) break;
    }
    return pathOf(sheet);
  };
  // The pages are a rendering of the plot file: whatever goes wrong there,
  // the plot itself is complete and the program goes on.
  try {
    for (const PlotPageRenderer::PageFile& page : renderer_.render(stream_, pathOf(name), name, freeSheet))
      note(page.path, page.error);
  } catch (const std::exception&) {
    failed_.push_back(pathOf(name) + ".svg and .pdf not drawn");
  }
  stream_.clear();
}

std::string PlotFileSerialPort::lastPlotReport() const {
  std::string message;
  for (const std::string& file : written_) message += (message.empty() ? "" : ", ") + file;
  if (!message.empty()) message += " written";
  for (const std::string& failure : failed_) message += (message.empty() ? "" : "; ") + failure;
  return message;
}

// ---- choice of port -------------------------------------------------------

std::string findOnPath(const std::string& program) {
  const char* searchPath = std::getenv("PATH");
  std::string_view rest = searchPath ? searchPath : "/usr/bin:/bin";
  for (;;) {  // one directory of the search path per pass
    size_t colon = rest.find(':');
    std::string directory(rest.substr(0, colon));
    if (directory.empty()) directory = ".";
    std::string candidate = directory + "/" + program;
    struct stat info;
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (colon == std::string_view::npos) return "";
    rest.remove_prefix(colon + 1);
  }
}

std::unique_ptr<SerialPort> makeSerialPort(const std::string& com1Option, const PenTable& pens,
                                           int limitMs) {
  if (com1Option.empty()) return std::make_unique<PlotFileSerialPort>("", pens);
  struct stat info;
  if (::stat(com1Option.c_str(), &info) == 0 && S_ISCHR(info.st_mode)) {
    int fd = ::open(com1Option.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // A device that cannot be opened now is taken for a serial line; its
    // error shows at the first plot.
    bool terminal = fd < 0 || ::isatty(fd) == 1;
    if (fd >= 0) ::close(fd);
    if (terminal) return std::make_unique<TtySerialPort>(com1Option, limitMs);
  }
  return std::make_unique<FileSerialPort>(com1Option, limitMs);
}

std::optional<std::string> serialPortProblem(const std::string& com1Option) {
  if (com1Option.empty()) return std::nullopt;
  struct stat info {};
  if (::stat(com1Option.c_str(), &info) != 0) {
    if (errno != ENOENT && errno != ENOTDIR)
      return "cannot use " + com1Option + ": " + std::strerror(errno);
    // Devices are not made by writing to them.
    if (com1Option.rfind("/dev/", 0) == 0) return "there is no device " + com1Option;
    // A new file: its folder must exist and take new files.
    const size_t slash = com1Option.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : com1Option.substr(0, slash);
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
      return "the folder " + folder + " does not exist";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
      return "cannot create " + com1Option + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (S_ISDIR(info.st_mode)) return com1Option + " is a folder, not a file or a device";
  // A device or file that is there must open for writing; O_NONBLOCK keeps a
  // serial line from waiting for its carrier.
  const int flags = S_ISCHR(info.st_mode) ? O_RDWR : O_WRONLY | O_APPEND;
  const int fd = ::open(com1Option.c_str(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A pipe without a reader yet is fine: the plot waits for one.
    if (errno == ENXIO && S_ISFIFO(info.st_mode)) return std::nullopt;
    return "cannot open " + com1Option + ": " + std::strerror(errno);
  }
  ::close(fd);
  return std::nullopt;
}

}  // namespace velmora
