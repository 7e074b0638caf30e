/*
 * Turns numpy arrays of intervals or beat times into a beat list, turns such a list back into
 * arrays, and raises the Python exception for a file that could not be read. Both builders take
 * their numbers through NumberArray, fill Rtime and call ApplyExcluded last, because the flag
 * count is checked against the finished list. Python sees beat times in seconds while Rtime is in
 * milliseconds, so the factor 1000 is applied on the way in and undone on the way out.
 */
#include "beats.h"

#include <pybind11/numpy.h>

#include <unistd.h>

#include <system_error>

#include "arrays.h"
#include "examination/hrv_input.h"
#include "examination/recording_input.h"

namespace velmora::python {

namespace {

// The flags of `excluded` as the IsBad flags of `beats`: `intervals` or `intervals + 1`
// of them.
void ApplyExcluded(const py::handle& excluded, TRRList& beats) {
  if (excluded.is_none()) {
    return;
  }
  py::array array = py::array::ensure(excluded);
  if (!array || array.ndim() != 1 ||
      (array.dtype().kind() != 'b' && array.dtype().kind() != 'i' && array.dtype().kind() != 'u')) {
    throw py::type_error("excluded: expected a 1-d array of booleans, one per interval");
  }
  const std::size_t intervals = beats.empty() ? 0 : beats.size() - 1;
  const auto size = static_cast<std::size_t>(array.size());
  // Five beats have four intervals, so 4 or 5 flags are accepted and 3 or 6 raise.
  if (size != intervals && size != beats.size()) {
    throw py::value_error("excluded: " + std::to_string(size) + " flags for " +
                          std::to_string(intervals) + " intervals");
  }
  // Integer flags are converted here: 0 becomes false, another value true.
  const auto flags = py::array_t<bool, py::array::c_style | py::array::forcecast>::ensure(array);
  // The loop ends at the interval count, so a flag given for the last beat is not read.
  for (std::size_t i = 0; i < intervals; ++i) {
    beats[i].IsBad = flags.data()[i];
  }
}

}  // namespace

TRRList BeatsFromIntervals(const py::handle& rrMs, const py::handle& excluded) {
  const auto rr = NumberArray<double>(rrMs, "rr_ms");
  if (rr.size() == 0) {
    throw py::value_error("rr_ms: no interval to analyse (0 intervals)");
  }
  // N intervals need N + 1 beats: 800, 810 and 790 ms put them at 0, 800, 1610 and 2400 ms.
  TRRList beats(static_cast<std::size_t>(rr.size()) + 1);
  double time = 0.0;  // summed in double, as the text reader does, so long lists do not drift
  for (py::ssize_t i = 0; i < rr.size(); ++i) {
    const double interval = rr.data()[i];
    const std::string where = "rr_ms[" + std::to_string(i) + "]: ";
    if (interval <= 0.0) {
      throw py::value_error(where +
                            "not a positive RR interval in ms: " + std::to_string(interval));
    }
    if (interval > kMaxIntervalMs) {
      throw py::value_error(where + "RR interval above " +
                            std::to_string(static_cast<int>(kMaxIntervalMs)) + " ms");
    }
    time += interval;
    beats[static_cast<std::size_t>(i) + 1].Rtime = time;
  }
  ApplyExcluded(excluded, beats);
  return beats;
}

TRRList BeatsFromTimes(const py::handle& beatTimesS, const py::handle& excluded) {
  const auto times = NumberArray<double>(beatTimesS, "beat_times_s");
  if (times.size() < 2) {
    throw py::value_error("beat_times_s: no interval to analyse (" + std::to_string(times.size()) +
                          " beats)");
  }
  TRRList beats(static_cast<std::size_t>(times.size()));
  for (std::size_t i = 0; i < beats.size(); ++i) {
    beats[i].Rtime = times.data()[i] * 1000.0;
    // The stored values are compared, and an equal time is refused as well as an earlier one, so
    // no interval is zero or negative.
    if (i > 0 && !(beats[i].Rtime > beats[i - 1].Rtime)) {
      throw py::value_error("beat_times_s[" + std::to_string(i) +
                            "]: not after the beat before it");
    }
  }
  ApplyExcluded(excluded, beats);
  return beats;
}

py::dict BeatsDict(const TRRList& beats) {
  std::vector<double> times(beats.size());
  py::array_t<bool> excluded(static_cast<py::ssize_t>(beats.size()));
  auto excludedView = excluded.mutable_unchecked<1>();
  for (std::size_t i = 0; i < beats.size(); ++i) {
    times[i] = beats[i].Rtime / 1000.0;
    excludedView(static_cast<py::ssize_t>(i)) = beats[i].IsBad;
  }
  py::dict result;
  result["beat_times"] = ToArray(std::move(times));
  result["excluded"] = excluded;
  return result;
}

// The GIL must be held, since this sets Python's error state. The file is examined again after the
// failure to choose the exception type.
void RaiseFileError(const std::filesystem::path& file, const std::string& message) {
  std::error_code ec;
  // Absence has to be tested first: a missing path is not a regular file either and would
  // otherwise end as OSError.
  if (!std::filesystem::exists(file, ec)) {
    PyErr_SetString(PyExc_FileNotFoundError, message.c_str());
  } else if (!std::filesystem::is_regular_file(file, ec) || ::access(file.c_str(), R_OK) != 0) {
    PyErr_SetString(PyExc_OSError, message.c_str());
  } else {
    PyErr_SetString(PyExc_ValueError, message.c_str());
  }
  throw py::error_already_set();
}

}  // namespace velmora::python
