#pragma once

// The HRV result of a recording as values. Inside the program the result travels as this
// table; its "key=value" text (analysis/result_list.h) is made only where a file or a
// template wants text: the command-line tool, exported tables, report placeholders.
//
// A keyed table rather than a struct of named fields: the list's order, its key names and
// which indices a short series leaves out are one enumeration, so the text edge, the CSV
// columns and the report placeholders walk it, while readers name an index
// (Result.Value(THRVIndex::IN)) and the compiler checks the name.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/result_keys.h"

namespace velmora {

// The scalar indices in the order of the list (the histogram bins and spectral lines
// between them are held apart).
// clang-format off
enum class THRVIndex {
  N, Mean, StdDev, Pulse, RMax, RMin, X, CV, RMaxRmin,                     // statistics
  Moda, AModa, IN, RMSSD, PAPR, IVR, VPR,                                  // histogram
  HF, LF, VLF, TP,                                                         // spectrum
  PercentHF, PercentLF, PercentVLF, PercentHFnu, PercentLFnu, LFtoHF, IC,  // its shares
};
// clang-format on
inline constexpr std::size_t kHRVIndexCount = static_cast<std::size_t>(THRVIndex::IC) + 1;

// The key of an index in the list ("IN", "%LFnu", "LF/HF").
std::string_view HRVKey(THRVIndex index);
// The index of a scalar key; none for the histogram, spectral line and unknown keys.
std::optional<THRVIndex> HRVIndexOfKey(std::string_view key);

// One line of the spectrum.
struct THRVSpectralLine {
  float Frequency = 0;  // Hz
  float Power = 0;      // ms²
};

struct THRVResult {
  // Fewer than three intervals survived the preparation: no index at all (the list is the
  // single "Error" line).
  bool TooShort = true;
  // Each index as computed, a 32-bit float; none where the list has no line for it (every
  // index of a too short series, the spectral shares when the spectrum has no power).
  std::array<std::optional<float>, kHRVIndexCount> Values{};
  std::int64_t Count = 0;                             // N exactly (Values holds it as a float too)
  std::array<float, kHistogramBinCount> Histogram{};  // intervals per 50 ms bin from 300 ms
  std::vector<THRVSpectralLine> Lines;

  std::optional<float> Value(THRVIndex index) const {
    return Values[static_cast<std::size_t>(index)];
  }
  // The index as the list writes it, as a number (one decimal above 1, three otherwise):
  // the value the user reads on every screen and page, so readers grade this one and a
  // band never disagrees with the printed number.
  std::optional<double> Listed(THRVIndex index) const;
};

// The number the result list writes for Value, read back: FormatIndexValue's rounding.
double ListedIndexValue(float Value);

// A scalar of the list by key, histogram bins ("H1" ... "H28") included, as computed; none
// when the list has no such line.
std::optional<float> HRVValue(const THRVResult& result, std::string_view key);

}  // namespace velmora
