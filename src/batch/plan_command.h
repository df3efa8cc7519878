// `velmora plan --reliability=R --confidence=C --shape=B [--lifetimes=M]`:
// the zero-failure test plan, the number of units that must each run M
// lifetimes without a failure to show reliability R at confidence C for a
// Weibull of shape B.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

// Runs the command on the arguments after "plan"; returns the exit status:
// 0 planned, 2 a bad command line.
int runPlanCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string planUsageText();

}  // namespace velmora
