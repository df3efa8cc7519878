// The program's one failure type. A failing file, device or arithmetic
// operation throws it with the error code of the failure table and the fixed
// location number of the failing step; the shell catches it once.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace velmora {

// Error codes of the failure table (the report prints only the number).
namespace err {
inline constexpr int16_t kIllegalFunctionCall = 5;
inline constexpr int16_t kOverflow = 6;
inline constexpr int16_t kOutOfMemory = 7;
inline constexpr int16_t kSubscriptOutOfRange = 9;
inline constexpr int16_t kDivisionByZero = 11;
inline constexpr int16_t kOutOfStringSpace = 14;
inline constexpr int16_t kDeviceTimeout = 24;
inline constexpr int16_t kDeviceFault = 25;
inline constexpr int16_t kOutOfPaper = 27;
inline constexpr int16_t kBadFileNameOrNumber = 52;
inline constexpr int16_t kFileNotFound = 53;
inline constexpr int16_t kBadFileMode = 54;
inline constexpr int16_t kDeviceIoError = 57;
inline constexpr int16_t kDiskFull = 61;
inline constexpr int16_t kInputPastEnd = 62;
inline constexpr int16_t kBadFileName = 64;
inline constexpr int16_t kDeviceUnavailable = 68;
inline constexpr int16_t kCommBufferOverflow = 69;
inline constexpr int16_t kPermissionDenied = 70;
inline constexpr int16_t kDiskNotReady = 71;
inline constexpr int16_t kDiskMediaError = 72;
inline constexpr int16_t kPathFileAccessError = 75;
inline constexpr int16_t kPathNotFound = 76;
}  // namespace err

// Location numbers: each step that can fail has its own. Ranges by module:
// platform 100-999, shell 1000-1999, input 2000-2999, ranking 3000-3999,
// analysis 4000-4999, plot 5000-5999.
namespace loc {
inline constexpr int32_t kDirectoryListing = 1010;  // menu head; code 53 is handled
}  // namespace loc

class ProgramError : public std::exception {
 public:
  // reason: the system's words for an OS failure ("Permission denied"); empty
  // for a failure of the program's own.
  ProgramError(int16_t code, int32_t location, std::string reason = {})
      : code_(code), location_(location), reason_(std::move(reason)) {}
  int16_t code() const { return code_; }
  int32_t location() const { return location_; }
  const std::string& reason() const { return reason_; }
  const char* what() const noexcept override { return "velmora program error"; }

 private:
  int16_t code_;
  int32_t location_;
  std::string reason_;
};

[[noreturn]] inline void raiseError(int16_t code, int32_t location) { throw ProgramError(code, location); }

// The one place where an errno value becomes an error code.
int16_t errorCodeFromErrno(int errnoValue);

// Throws the error code of errnoValue at location, with the system's words
// for it as the reason.
[[noreturn]] void raiseErrnoError(int errnoValue, int32_t location);

// raiseErrnoError of the errno of the call that just failed.
[[noreturn]] void raiseErrno(int32_t location);

}  // namespace velmora
