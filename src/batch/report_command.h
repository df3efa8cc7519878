// `velmora report FILE... [OPTIONS] --output=REPORT.html`: the analyses of
// `velmora analyze` written as one HTML report (report/html_report.h).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

// Runs the command on the arguments after "report"; returns the exit
// status: 0 every file analysed, 1 some were not (each file's section and
// standard error say why) or the report could not be written, 2 a bad
// command line (an output folder that does not exist, a report already
// there without --force).
int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string reportUsageText();

}  // namespace velmora
