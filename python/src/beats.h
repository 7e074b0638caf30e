#pragma once

// Beat lists between numpy and the libraries: intervals or beat times in, with the
// excluded intervals, and the beats as loaded back out. Errors raise Python exceptions
// with the tools' messages.

#include <pybind11/pybind11.h>

#include <filesystem>
#include <string>

#include "analysis/rr_data.h"

namespace velmora::python {

namespace py = pybind11;

// Beats at the running sums of the intervals (ms), the first at 0, as velmora-hrv reads
// a text file of intervals. `excluded` (None, or one flag per interval) flags the beat
// that starts each excluded interval.
TRRList BeatsFromIntervals(const py::handle& rrMs, const py::handle& excluded);

// Beats at the given times (s). `excluded` is None, one flag per interval or one per beat
// (the interval that starts at it; the last beat's flag is ignored).
TRRList BeatsFromTimes(const py::handle& beatTimesS, const py::handle& excluded);

// {"beat_times": s, "excluded": one flag per beat (the interval starting there)}.
py::dict BeatsDict(const TRRList& beats);

// Raises the error of a file that could not be read with the tool's `message`:
// FileNotFoundError when it is not there, OSError when it cannot be read, ValueError
// when it was read and is no valid input (a damaged record file).
[[noreturn]] void RaiseFileError(const std::filesystem::path& file, const std::string& message);

}  // namespace velmora::python
