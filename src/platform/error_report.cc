#include "platform/error_report.h"

#include "platform/number_format.h"

namespace velmora {

std::string errorReport(const ProgramError& error) {
  return "error #" + generalNumber(static_cast<float>(error.code())) + " at line #" +
         generalNumber(static_cast<float>(error.location()));
}

std::string errorReportWithReason(const ProgramError& error) {
  std::string report = errorReport(error);
  if (!error.reason().empty()) report += "(" + error.reason() + ")";
  return report;
}

}  // namespace velmora
