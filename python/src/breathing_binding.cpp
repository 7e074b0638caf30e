// coherence, resonance and correct_artefacts: the coherence curve, the resonance table of
// paced-breathing steps and the artefact correction of a beat list, as velmora-hrv
// --coherence, --resonance and --correct compute them.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "analysis/artefact_correction.h"
#include "analysis/coherence.h"
#include "analysis/resonance.h"
#include "arrays.h"
#include "beats.h"
#include "bindings.h"

namespace velmora::python {

namespace {

// Both branches are wrapped in py::object because the conditional operator needs one common type.
// An absent value becomes None, which a caller can tell from a computed 0.0.
py::object Optional(const std::optional<double>& value) {
  return value ? py::object(py::float_(*value)) : py::object(py::none());
}

// Accepts three or four fields per step. A field that cannot be converted to double makes cast
// throw, so a step is returned only when it is complete and within range.
TBreathingStep StepOf(const py::handle& item) {
  // The borrow checks nothing by itself. The isinstance test stands first in the condition below,
  // so size() is asked only of a real sequence.
  const py::sequence fields = py::reinterpret_borrow<py::sequence>(item);
  if (!py::isinstance<py::sequence>(item) || (fields.size() != 3 && fields.size() != 4))
    throw py::type_error("steps: each step is (start_s, end_s, rate[, inhale_share])");
  // With three fields InhaleShare keeps the default of TBreathingStep, which then passes through
  // the same range check as a given one.
  TBreathingStep step;
  step.Start = fields[0].cast<double>();
  step.End = fields[1].cast<double>();
  step.Rate = fields[2].cast<double>();
  if (fields.size() == 4)
    step.InhaleShare = fields[3].cast<double>();
  // The comparisons are written as negated conditions so that NaN fails them too. (0, 120, 6)
  // passes; (120, 120, 6) is refused for its end, (0, 120, 0.5) for its rate, and an inhale share
  // of exactly 0 or 1 is refused as well.
  if (!(step.End > step.Start) || !(step.Rate >= 1.0 && step.Rate <= 30.0) ||
      !(step.InhaleShare > 0.0 && step.InhaleShare < 1.0))
    throw py::value_error(
        "steps: the end must come after the start, the rate lie in 1..30 breaths/min and the "
        "inhale share between 0 and 1");
  return step;
}

// An empty Threshold stands for the automatic method, so "auto" returns the method untouched.
// Another name must resolve to a level; if it does not, the call raises instead of falling back to
// automatic.
TArtefactMethod MethodOf(const std::string& name) {
  TArtefactMethod method;
  if (name != "auto") {
    method.Threshold = ThresholdLevelOfName(name);
    if (!method.Threshold)
      throw py::value_error("unknown correction level " + name +
                            " (auto, verylow, low, medium, strong or verystrong)");
  }
  return method;
}

constexpr const char* kCoherenceDoc = R"(The coherence ratio every 5 s of a recording.

The ratio of the last 64 s as ``velmora-hrv --coherence`` prints it: the kept intervals
sampled at 2 Hz, Hann window, 1024-point spectrum; peak power (within 0.015 Hz of the
highest line in 0.04-0.26 Hz) over the rest.

Parameters
----------
beat_times_s : 1-d array of numbers
    Beat times in s, strictly increasing.
excluded : 1-d array of bool, optional
    One flag per interval or per beat, as for ``hrv_beats``.
medium, high : float
    The level thresholds (0.5 and 2.0 by default).

Returns
-------
dict
    ``time`` (s, the end of each window), ``ratio`` and ``peak_hz`` as arrays; ``low_s``,
    ``medium_s``, ``high_s`` (time in each level) and ``mean`` (None without a value).
)";

constexpr const char* kResonanceDoc = R"(The resonance-frequency table of paced-breathing steps.

Parameters
----------
beat_times_s : 1-d array of numbers
    Beat times in s, strictly increasing.
steps : sequence of (start_s, end_s, rate[, inhale_share])
    One per step, times from the recording's start, rate in breaths per minute.
excluded : 1-d array of bool, optional
    As for ``hrv_beats``.

Returns
-------
dict
    ``rows``: one dict per step with ``rate``, ``start_s``, ``end_s``, ``intervals``,
    ``lf_ms2``, ``lf_peak_hz``, ``lf_peak_density``, ``amplitude_bpm``, ``phase_deg`` and
    ``coherence`` (None where not defined); ``recommended``: the index of the recommended
    step or None.
)";

constexpr const char* kCorrectDoc = R"(Beat artefacts found and corrected.

The automatic classification of ectopic, missed, extra and misaligned beats, or the
threshold mode at a level, as ``velmora-hrv --correct`` and the review apply them.

Parameters
----------
beat_times_s : 1-d array of numbers
    Beat times in s, strictly increasing.
method : str
    ``"auto"`` or a threshold level: ``verylow`` (450 ms), ``low`` (350), ``medium`` (250),
    ``strong`` (150), ``verystrong`` (50).

Returns
-------
dict
    ``beat_times`` (s, after the correction), ``artefacts`` (a list of (time_s, kind)),
    ``counts`` (kind -> number), ``corrected_percent`` (beats changed, per cent of the
    beats there were) and ``passes``.
)";

}  // namespace

// The three functions share one pattern: arguments are read and checked while the GIL is held, the
// computation runs without it on plain C++ data, and the result objects are built once it is held
// again. Code added inside a release scope must not touch a py:: object.
void BindBreathing(py::module_& m) {
  m.def(
      "coherence",
      [](const py::handle& times, const py::handle& excluded, double medium, double high) {
        // Done before the GIL is released, because it reads the numpy arrays and may raise.
        const TBeatSeries series = BeatSeriesOf(BeatsFromTimes(times, excluded));
        std::vector<TCoherencePoint> curve;
        {
          py::gil_scoped_release release;
          // A new meter for each call, so nothing carries over from an earlier recording.
          TCoherenceMeter meter;
          curve = meter.Curve(series.Times, series.Flags());
        }
        // The three columns are filled together, so index i means the same curve point in each
        // array.
        std::vector<double> time, ratio, peak;
        for (const TCoherencePoint& point : curve) {
          time.push_back(point.Time);
          ratio.push_back(point.Ratio);
          peak.push_back(point.PeakHz);
        }
        // The thresholds enter only here: changing medium or high alters the time in each level,
        // not the curve. Their order in the braces matters.
        const TCoherenceSummary summary = SummarizeCoherence(curve, {medium, high});
        py::dict out;
        // ToArray takes over the vector's storage, so time, ratio and peak must not be read after
        // these lines.
        out["time"] = ToArray(std::move(time));
        out["ratio"] = ToArray(std::move(ratio));
        out["peak_hz"] = ToArray(std::move(peak));
        out["low_s"] = summary.LowS;
        out["medium_s"] = summary.MediumS;
        out["high_s"] = summary.HighS;
        out["mean"] = Optional(summary.Mean);
        return out;
      },
      py::arg("beat_times_s"), py::arg("excluded") = py::none(), py::kw_only(),
      py::arg("medium") = 0.5, py::arg("high") = 2.0, kCoherenceDoc);
  m.def(
      "resonance",
      [](const py::handle& times, const py::iterable& steps, const py::handle& excluded) {
        // Steps are parsed before the beats, so a bad step is reported first. The iterable is
        // walked once, which lets a generator serve as the argument; the vector keeps the steps
        // for the computation without the GIL.
        std::vector<TBreathingStep> parsed;
        for (const py::handle item : steps)
          parsed.push_back(StepOf(item));
        const TBeatSeries series = BeatSeriesOf(BeatsFromTimes(times, excluded));
        TResonanceResult result;
        {
          py::gil_scoped_release release;
          result = AssessResonance(series.Times, series.Flags(), parsed);
        }
        py::list rows;
        // Each row repeats the rate and times of its own step, so a row can be understood without
        // the input. Measures that could not be determined become None through Optional, while the
        // interval count is a plain number.
        for (const TResonanceRow& row : result.Rows) {
          py::dict r;
          r["rate"] = row.Step.Rate;
          r["start_s"] = row.Step.Start;
          r["end_s"] = row.Step.End;
          r["intervals"] = row.Intervals;
          r["lf_ms2"] = Optional(row.LFPower);
          r["lf_peak_hz"] = Optional(row.PeakHz);
          r["lf_peak_density"] = Optional(row.PeakDensity);
          r["amplitude_bpm"] = Optional(row.Amplitude);
          r["phase_deg"] = Optional(row.PhaseDeg);
          r["coherence"] = Optional(row.Coherence);
          rows.append(r);
        }
        py::dict out;
        out["rows"] = rows;
        // Index 0 is a valid recommendation, so a caller has to compare with None rather than test
        // for truth.
        out["recommended"] =
            result.Recommended ? py::object(py::int_(*result.Recommended)) : py::object(py::none());
        return out;
      },
      py::arg("beat_times_s"), py::arg("steps"), py::arg("excluded") = py::none(), kResonanceDoc);
  m.def(
      "correct_artefacts",
      [](const py::handle& times, const std::string& method) {
        // The name is resolved before the beats are read, so an unknown method raises even when
        // the beat times are also bad.
        const TArtefactMethod chosen = MethodOf(method);
        // No excluded flags are taken here; the correction is given the beat times alone.
        const TRRList beats = BeatsFromTimes(times, py::none());
        TArtefactCorrection correction;
        {
          py::gil_scoped_release release;
          correction = CorrectArtefacts(BeatTimes(beats), chosen);
        }
        std::vector<double> corrected;
        corrected.reserve(correction.Times.size());
        // The correction works in milliseconds and Python gets seconds: 812.5 becomes 0.8125. The
        // artefact times below are scaled the same way.
        for (double ms : correction.Times)
          corrected.push_back(ms / 1000.0);
        py::list artefacts;
        for (const TFoundArtefact& found : correction.Found)
          artefacts.append(
              py::make_tuple(found.TimeMs / 1000.0, std::string(ArtefactKindName(found.Kind))));
        py::dict counts;
        // Walks the kinds by number, which relies on TArtefactKind running from 0 to
        // kArtefactKinds - 1 without gaps. A kind that was not found still gets its key, with the
        // count 0.
        for (int k = 0; k < kArtefactKinds; ++k) {
          const auto kind = static_cast<TArtefactKind>(k);
          counts[py::str(std::string(ArtefactKindName(kind)))] = correction.Count(kind);
        }
        py::dict out;
        out["beat_times"] = ToArray(std::move(corrected));
        out["artefacts"] = artefacts;
        out["counts"] = counts;
        out["corrected_percent"] = correction.CorrectedPercent();
        out["passes"] = correction.Passes;
        return out;
      },
      py::arg("beat_times_s"), py::arg("method") = "auto", kCorrectDoc);
}

}  // namespace velmora::python
