// The compiled part of velmora.fleet (see fleet_bindings.cc).
#pragma once

#include <pybind11/pybind11.h>

namespace velmora::python {

void bindFleet(pybind11::module_& m);

}  // namespace velmora::python
