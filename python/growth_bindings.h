// The Python functions of the repairable-systems analyses, added to the
// module _velmora.
#pragma once

#include <pybind11/pybind11.h>

void bindGrowth(pybind11::module_& m);
