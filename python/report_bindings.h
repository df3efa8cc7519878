// The report's functions of the Python module (report_bindings.cc).
#pragma once

#include <pybind11/pybind11.h>

namespace velmora {

void bindReport(pybind11::module_& m);

}  // namespace velmora
