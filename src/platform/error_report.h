// The report row of a failure, as the error trap and the popups show it.
#pragma once

#include <string>

#include "platform/program_error.h"

namespace velmora {

// "error #", the code, " at line #", the location, each number in the
// general number form.
std::string errorReport(const ProgramError& error);
// The report followed by the reason in parentheses, where there is one:
// "error # 70  at line # 2412 (Permission denied)".
std::string errorReportWithReason(const ProgramError& error);

}  // namespace velmora
