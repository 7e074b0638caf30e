// detect_beats: the ECG recorder's filter chain and beat detectors on a raw ECG array,
// the beats velmora-ecg prints.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "acquisition/ecg_chain.h"
#include "arrays.h"
#include "bindings.h"

namespace velmora::python {

namespace {

// What a participant without detector settings starts with (as velmora-ecg).
constexpr float kDefaultThreshold = 100;  // µV
// At 500 samples/s this dead time spans 200 samples.
constexpr float kDefaultSkip = 400;       // ms

constexpr const char* kDetectBeatsDoc =
    R"(Beats of a raw ECG, found as the ECG recorder's sessions find them.

The filter chain (low-pass 35 Hz, band-stops 54-66 and 44-56 Hz, high-pass 0.1 Hz) and
the automatic or the threshold detector; the same beats ``velmora-ecg`` prints.

Parameters
----------
ecg_uV : 1-d array of numbers
    Raw ECG in µV (float32 is taken without a copy).
fs : int, default 500
    Sampling rate; the chain runs at 500 samples/s only (resample other signals first).
method : "auto" or "threshold"
    The detector whose beats are reported (``velmora-ecg --manual`` is "threshold").
threshold : float, default 100
    Required fall in µV, threshold detector only.
skip : float, default 400
    Dead time after a beat in ms, threshold detector only.
invert : bool, default False
    Negate the ECG before filtering.

Returns
-------
numpy.ndarray of float64
    R-wave times in s from the first sample.

Raises
------
TypeError
    ``ecg_uV`` is not a 1-d array of numbers.
ValueError
    An empty signal, a value that is not finite, a rate other than 500 or an unknown method.
)";

}  // namespace

// The checks run in the order signal, rate, method, and all of them before the GIL is released,
// since raising needs it. The chain then takes the samples one by one, as in a live session.
void BindEcg(py::module_& m) {
  m.def(
      "detect_beats",
      [](const py::handle& ecg, int fs, const std::string& method, float threshold, float skip,
         bool invert) {
        // The finite check follows the conversion to float, so a float64 value too large for float
        // becomes infinite and is refused too.
        const auto samples = NumberArray<float>(ecg, "ecg_uV");
        if (samples.size() == 0) {
          throw py::value_error("ecg_uV: no samples");
        }
        if (fs != EcgChain::kSampleRate) {
          throw py::value_error("fs: the ECG chain runs at " +
                                std::to_string(EcgChain::kSampleRate) + " samples/s, not " +
                                std::to_string(fs) + "; resample the signal first");
        }
        if (method != "auto" && method != "threshold") {
          throw py::value_error("method: \"auto\" or \"threshold\", not \"" + method + "\"");
        }
        // Declared outside the release scope because the array is made from it after the GIL is
        // held again.
        std::vector<double> times;
        {
          py::gil_scoped_release release;
          // A new chain per call starts with fresh filter and detector state. Inversion and
          // detector are set before the first Put, so they hold for the whole signal.
          EcgChain chain;
          chain.SetECGInvert(invert);
          chain.SetupECG(method == "threshold", threshold, skip);
          // Values only views the memory of samples, which therefore has to outlive the loop. For
          // contiguous float32 input this is the caller's own buffer.
          for (const float x : Values(samples)) {
            const EcgChainSample s = chain.Put(x);
            // The time reported is the chain's pulseTime, not the position of the sample at which
            // the beat was announced.
            if (s.beat) {
              times.push_back(s.pulseTime);
            }
          }
        }
        // A signal without a beat gives an empty array, not an error.
        return ToArray(std::move(times));
      },
      py::arg("ecg_uV"), py::arg("fs") = EcgChain::kSampleRate, py::arg("method") = "auto",
      py::arg("threshold") = kDefaultThreshold, py::arg("skip") = kDefaultSkip,
      py::arg("invert") = false, kDetectBeatsDoc);
}

}  // namespace velmora::python
