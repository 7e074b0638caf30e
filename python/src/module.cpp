// The Python module velmora._core: a thin binding of the analysis, acquisition and
// examination libraries. The package velmora re-exports it.

#include <pybind11/pybind11.h>

#include "bindings.h"

PYBIND11_MODULE(_core, m) {
  m.doc() =
      "Velmora's analysis from Python: record files, examinations, beat detection and the HRV "
      "indices, computed by the program's own libraries.";
  velmora::python::BindRecords(m);
  velmora::python::BindAnalysis(m);
  velmora::python::BindEcg(m);
}
