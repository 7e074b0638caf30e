// hrv, hrv_beats and standard: the result list and the standard indices of a beat list,
// keyed as velmora-hrv writes them.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <charconv>
#include <string>

#include "analysis/hrv_indices.h"
#include "analysis/result_list.h"
#include "analysis/standard_indices.h"
#include "arrays.h"
#include "beats.h"
#include "bindings.h"

namespace velmora::python {

namespace {

// The list's value text as the number it writes.
py::object ListedNumber(const TResultLine& line) {
  // The count becomes a Python int; the other keys go on to be parsed as floats.
  if (line.Key == hrv_key::N) {
    return py::int_(std::stoll(line.Value));
  }
  double value = 0;
  // from_chars ignores the locale and throws nothing, so the decimal point is read the same way on
  // every system.
  const auto [end, ec] =
      std::from_chars(line.Value.data(), line.Value.data() + line.Value.size(), value);
  // The whole text must be used up: "12.5" passes, while "12,5" stops after 12 and comes back as a
  // string.
  if (ec != std::errc() || end != line.Value.data() + line.Value.size()) {
    return py::str(line.Value);  // never for a list CalcHRVResult made
  }
  return py::float_(value);
}

// Calculates first and builds the dictionary afterwards. Keys are inserted in the order of the
// list, which a Python dict keeps, with the two spectral arrays last.
py::dict HRVDict(const TRRList& beats, bool exact, bool spectrum) {
  THRVResult result;
  std::vector<TResultLine> lines;
  {
    // Other Python threads may run during the calculation, so nothing in this block may touch a
    // Python object. The braces end the release before the dict is made, and the lock is taken
    // back even if the calculation throws. The results are declared outside to outlive the block.
    py::gil_scoped_release release;
    result = CalcHRVResult(beats);
    lines = HRVResultLines(result);
  }
  py::dict dict;
  for (const TResultLine& line : lines) {
    if (IsSpectralLineKey(line.Key)) {
      continue;  // a day holds tens of thousands of lines: arrays below, when asked for
    }
    const py::str key(line.Key);
    // Tested before `exact`, since this entry is text in both modes and has no number to look up.
    if (line.Key == hrv_key::Error) {
      dict[key] = py::str(line.Value);
    } else if (!exact || line.Key == hrv_key::N) {
      // N takes this path even when `exact` is set and so stays an int; other values are then
      // parsed from the list's text only if `exact` is off.
      dict[key] = ListedNumber(line);
    } else {
      // Takes the value from the result itself, not from its text; a key without a value gives
      // 0.0.
      dict[key] = HRVValue(result, line.Key).value_or(0.0f);
    }
  }
  // A series that is too short gets no arrays even when the spectrum was asked for. Otherwise both
  // keys are present, with empty arrays if there are no lines.
  if (spectrum && !result.TooShort) {
    std::vector<double> frequency;
    std::vector<double> power;
    for (const THRVSpectralLine& spectral : result.Lines) {
      // Without `exact` both numbers pass through ListedIndexValue, in keeping with the scalar
      // entries. Each pass appends to both vectors, so equal positions in the two arrays belong to
      // the same spectral line.
      frequency.push_back(exact ? spectral.Frequency : ListedIndexValue(spectral.Frequency));
      power.push_back(exact ? spectral.Power : ListedIndexValue(spectral.Power));
    }
    dict[py::str(std::string(hrv_key::LineFrequency))] = ToArray(std::move(frequency));
    dict[py::str(std::string(hrv_key::LinePower))] = ToArray(std::move(power));
  }
  return dict;
}

// Walks StandardKeys() instead of the values found, so the dictionary has the same keys for every
// series and undefined indices show up as None.
py::dict StandardDict(const TRRList& beats) {
  TStandardIndices indices;
  {
    // As in HRVDict: only C++ data is used until the closing brace.
    py::gil_scoped_release release;
    indices = CalcStandardIndices(beats);
  }
  py::dict dict;
  for (const std::string& key : StandardKeys()) {
    const std::optional<double> value = StandardValue(indices, key);
    // Both branches are wrapped in py::object because the conditional operator needs a common type
    // for a float and None.
    dict[py::str(key)] = value ? py::object(py::float_(*value)) : py::object(py::none());
  }
  return dict;
}

// This and the two texts below are docstrings that Python's help() shows, so a change in keys,
// defaults or units has to be made here as well.
constexpr const char* kHrvDoc = R"(The HRV result list of an RR interval series.

Parameters
----------
rr_ms : 1-d array of numbers
    RR intervals in ms, in order; beats are placed at their running sums from 0, as
    ``velmora-hrv`` reads a text file of intervals. Each must be positive, finite and at
    most 65535 ms.
excluded : 1-d array of bool, optional
    One flag per interval: True leaves the interval out of the analysis (``badrr.dat``).
exact : bool, default False
    False: every value as the list writes it (``velmora-hrv`` prints the same numbers;
    one decimal above 1, three otherwise). True: the 32-bit values as computed.
spectrum : bool, default False
    Also the list's spectral lines, as two arrays: ``FF`` (Hz) and ``FA`` (ms²), the
    lines ``FF0``, ``FA0``, ``FF1``, ... of ``velmora-hrv FILE``.

Returns
-------
dict
    The list's scalar indices in its order and with its keys (``HRV_KEYS``, the columns of
    ``velmora-hrv --csv``): ``N``, ``Mean``, ``StdDev``, ``Pulse``, ..., ``H1`` ...
    ``H28``, ``Moda`` ... ``VPR``, ``HF`` ... ``IC`` (``N`` an int, the rest floats); a
    spectrum without power ends after ``TP``. A series with fewer than three analysable
    intervals gives the list's single line, ``{"Error": "Маленькая выборка"}``.

Raises
------
TypeError
    ``rr_ms`` or ``excluded`` is not a 1-d array of numbers (booleans).
ValueError
    An empty series, a value that is not finite, not positive or above 65535 ms, or a
    wrong number of flags.
)";

constexpr const char* kHrvBeatsDoc = R"(The HRV result list of beat times.

Parameters
----------
beat_times_s : 1-d array of numbers
    Beat (R wave) times in s, strictly increasing, at least two, as ``read_examination``
    and ``read_beats`` return them.
excluded : 1-d array of bool, optional
    One flag per interval, or one per beat (the interval starting at it), as
    ``read_examination`` returns them.
exact, spectrum : bool, default False
    As for ``hrv``.

Returns
-------
dict
    As ``hrv``.
)";

constexpr const char* kStandardDoc = R"(The standard HRV indices of an RR interval series.

Computed on the intervals the result list analyses (excluded intervals left out,
intervals outside 300..1700 ms dropped with their neighbours), as ``velmora-hrv
--standard`` computes them.

Parameters
----------
rr_ms : 1-d array of numbers
    RR intervals in ms, as for ``hrv``.
excluded : 1-d array of bool, optional
    One flag per interval.

Returns
-------
dict
    Every key of ``STANDARD_KEYS`` (``NN``, ``MEAN_NN``, ``SDNN_STD``, ... ``DFA_ALPHA2``)
    with its value unrounded (``velmora-hrv`` writes 6 significant digits), None where the
    index is not defined for the series.
)";

}  // namespace

// Registers the four functions and three constants on the module. The lambdas turn the Python
// arguments into a beat list while the interpreter lock is still held; the dictionary builders
// release it only after that.
void BindAnalysis(py::module_& m) {
  // The arguments arrive as plain handles, which accept any object, so BeatsFromIntervals has to
  // judge them. A call without `excluded` passes it None. `exact` and `spectrum` come after
  // kw_only, so hrv(rr, None, True) is a TypeError.
  m.def(
      "hrv",
      [](const py::handle& rrMs, const py::handle& excluded, bool exact, bool spectrum) {
        return HRVDict(BeatsFromIntervals(rrMs, excluded), exact, spectrum);
      },
      py::arg("rr_ms"), py::arg("excluded") = py::none(), py::kw_only(), py::arg("exact") = false,
      py::arg("spectrum") = false, kHrvDoc);
  // Differs from `hrv` only in how the beat list is made; the calculation and the dictionary are
  // shared.
  m.def(
      "hrv_beats",
      [](const py::handle& times, const py::handle& excluded, bool exact, bool spectrum) {
        return HRVDict(BeatsFromTimes(times, excluded), exact, spectrum);
      },
      py::arg("beat_times_s"), py::arg("excluded") = py::none(), py::kw_only(),
      py::arg("exact") = false, py::arg("spectrum") = false, kHrvBeatsDoc);
  // Takes no `exact` flag, as StandardDict has just one form of output.
  m.def(
      "standard",
      [](const py::handle& rrMs, const py::handle& excluded) {
        return StandardDict(BeatsFromIntervals(rrMs, excluded));
      },
      py::arg("rr_ms"), py::arg("excluded") = py::none(), kStandardDoc);
  m.def(
      "standard_beats",
      [](const py::handle& times, const py::handle& excluded) {
        return StandardDict(BeatsFromTimes(times, excluded));
      },
      py::arg("beat_times_s"), py::arg("excluded") = py::none(),
      "The standard indices of beat times (s); arguments as for ``hrv_beats``, result as for "
      "``standard``.");
  // Filled once, when the module is set up. Tuples keep callers from altering the shared key lists
  // in place.
  m.attr("HRV_KEYS") = py::tuple(py::cast(HRVScalarKeys()));
  m.attr("STANDARD_KEYS") = py::tuple(py::cast(StandardKeys()));
  m.attr("SMALL_SAMPLE_ERROR") = py::str(std::string(kHRVSmallSampleText));
}

}  // namespace velmora::python
