// An outcome outside the error trap: a kind a caller can act on and the
// message a person reads. Batch commands, the analysis records and the
// Python module pass these instead of strings, so that a caller chooses
// what to do (an exception class, an exit status) by the kind alone.
#pragma once

#include <string>
#include <utility>

namespace velmora {

enum class StatusKind {
  kOk,
  // Data the program refuses: text where a number belongs, no failure to
  // fit, values too close together, a row out of order.
  kBadData,
  // Options that do not fit together or are out of range.
  kBadOptions,
  // A file or folder that cannot be read or written.
  kFileError,
  // The analysis ran and has no answer for this question (no maximum of
  // the likelihood, a fit that does not exist for this data).
  kNoFit,
};

class Status {
 public:
  Status() = default;  // ok
  Status(StatusKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

  static Status badData(std::string m) { return {StatusKind::kBadData, std::move(m)}; }
  static Status badOptions(std::string m) { return {StatusKind::kBadOptions, std::move(m)}; }
  static Status fileError(std::string m) { return {StatusKind::kFileError, std::move(m)}; }
  static Status noFit(std::string m) { return {StatusKind::kNoFit, std::move(m)}; }

  bool ok() const { return kind_ == StatusKind::kOk; }
  StatusKind kind() const { return kind_; }
  const std::string& message() const { return message_; }

  friend bool operator==(const Status&, const Status&) = default;

 private:
  StatusKind kind_ = StatusKind::kOk;
  std::string message_;
};

}  // namespace velmora
