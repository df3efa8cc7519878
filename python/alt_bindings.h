// The accelerated life tests of the Python module: _velmora.fit_alt.
#pragma once

#include <pybind11/pybind11.h>

void bindAlt(pybind11::module_& m);
