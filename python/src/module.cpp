// The Python module velmora._core: a thin binding of the analysis, acquisition and
// examination libraries. The package velmora re-exports it.

#include <pybind11/pybind11.h>

#include "bindings.h"

PYBIND11_MODULE(_core, m) {
  m.doc() =
      "Velmora's analysis from Python: record files, examinations, beat detection, the HRV "
      "indices, coherence and artefact correction, computed by the program's own libraries.";
  velmora::python::BindRecords(m);
  velmora::python::BindAnalysis(m);
  velmora::python::BindEcg(m);
  velmora::python::BindBreathing(m);
}
