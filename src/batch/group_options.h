// The command lines of `velmora survival FILE...` and `velmora compare
// FILE... --by=COLUMN`: the table's method and bounds, the comparison's
// distribution, the confidence, the grouping column and the output form.
#pragma once

#include <string>
#include <vector>

#include "analysis/group_comparison.h"
#include "analysis/survival_record.h"
#include "platform/status.h"

namespace velmora {

enum class GroupCommand { Survival, Compare };

struct GroupOptions {
  std::vector<std::string> files;
  SurvivalRequest survival;
  CompareRequest compare;
  std::string by;        // the grouping column, lower case; empty: none
  bool json = false;     // JSON Lines; else text
  std::string plotsDir;  // compare: the contours' page; empty: none
  bool force = false;    // plots replace files already there
  bool help = false;
};

// Parses the arguments after the command's name; ok, or the first bad one's
// message.
Status parseGroupOptions(GroupCommand command, const std::vector<std::string>& args, GroupOptions& out);

std::string survivalUsageText();
std::string compareUsageText();

}  // namespace velmora
