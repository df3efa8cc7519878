// The plotter pages of `velmora growth` and `velmora mcf` written into the
// plot folder: NAME.hpgl and its renderings NAME.svg and NAME.pdf, all
// three or none, under the folder's lock; a name already taken refuses the
// set unless it may be replaced.
#pragma once

#include <string>

#include "platform/atomic_file_write.h"
#include "platform/status.h"

namespace velmora {

// Writes the page of the HP-GL stream `hpgl`, titled `title`, as
// dir/name.hpgl, .svg, .pdf and .png. The message of a failure.
Status writeRepairPage(const std::string& hpgl, const std::string& dir, const std::string& name,
                       const std::string& title, ExistingFile existing);

}  // namespace velmora
