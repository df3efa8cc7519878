#include "platform/program_error.h"

#include <cerrno>
#include <cstring>

namespace velmora {

int16_t errorCodeFromErrno(int errnoValue) {
  switch (errnoValue) {
    case ENOENT: return err::kFileNotFound;
    case ENOSPC:
    case EDQUOT: return err::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return err::kPermissionDenied;
    case EIO: return err::kDeviceIoError;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return err::kBadFileName;
    case ENOTDIR: return err::kPathNotFound;
    case EISDIR:
    case EBUSY: return err::kPathFileAccessError;
    case ENOMEM: return err::kOutOfMemory;
    case ENXIO:
    case ENODEV: return err::kDeviceUnavailable;
    case ETIMEDOUT: return err::kDeviceTimeout;
    case EMFILE:
    case ENFILE: return err::kPathFileAccessError;
    default: return err::kDeviceIoError;
  }
}

void raiseErrnoError(int errnoValue, int32_t location) {
  throw ProgramError(errorCodeFromErrno(errnoValue), location, std::strerror(errnoValue));
}

void raiseErrno(int32_t location) { raiseErrnoError(errno, location); }

}  // namespace velmora
