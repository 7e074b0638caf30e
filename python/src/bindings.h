#pragma once

// Each part of the module adds its functions here; module.cpp calls them in turn.

#include <pybind11/pybind11.h>

namespace velmora::python {

void BindRecords(pybind11::module_& m);
void BindAnalysis(pybind11::module_& m);
void BindEcg(pybind11::module_& m);
void BindBreathing(pybind11::module_& m);

}  // namespace velmora::python
