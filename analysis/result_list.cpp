/*
 * Turns an HRV result into "key=value" text and reads such text back. ForEachLine alone decides
 * which lines appear and in what order, and both the string and the vector form are built on it,
 * so they agree line for line. The way back splits the text into keys and values, then files each
 * number by the kind of its key, passing over lines that do not parse. The scalar key list is the
 * only state kept between calls.
 */
#include "analysis/result_list.h"

#include <algorithm>
#include <charconv>

#include "analysis/index_format.h"
#include "analysis/result_keys.h"

namespace velmora {
namespace {

// The longest 64-bit value, the minimum with its sign, takes 20 characters, so to_chars has room
// and its error code can be ignored.
void AppendWhole(std::string& out, long long value) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Calls line(key, value text) for each line of the list in order; `key` is written into
// a scratch string reused for every line.
template <class TLine>
void ForEachLine(const THRVResult& result, TLine&& line) {
  if (result.TooShort) {
    return;
  }
  std::string key;
  std::string value;
  const auto scalar = [&](THRVIndex index) {
    value.clear();
    // N is printed from the integer Count, not from its float value, which cannot hold every whole
    // number above 2^24.
    if (index == THRVIndex::N) {
      AppendWhole(value, result.Count);
    } else {
      AppendIndexValue(value, *result.Value(index));
    }
    key.assign(HRVKey(index));
    line(key, value);
  };
  const auto numbered = [&](std::string_view prefix, std::size_t number, float v) {
    key.assign(prefix);
    AppendWhole(key, static_cast<long long>(number));
    value.clear();
    AppendIndexValue(value, v);
    line(key, value);
  };
  // The loops walk THRVIndex by number, so the order of its enumerators is the order of the text;
  // a new enumerator inside one of these ranges adds a line.
  for (int i = 0; i <= static_cast<int>(THRVIndex::RMaxRmin); ++i) {
    scalar(static_cast<THRVIndex>(i));
  }
  for (std::size_t b = 0; b < result.Histogram.size(); ++b) {
    numbered(hrv_key::HistogramBin, b + 1, result.Histogram[b]);
  }
  for (int i = static_cast<int>(THRVIndex::Moda); i <= static_cast<int>(THRVIndex::VPR); ++i) {
    scalar(static_cast<THRVIndex>(i));
  }
  for (std::size_t k = 0; k < result.Lines.size(); ++k) {
    numbered(hrv_key::LineFrequency, k, result.Lines[k].Frequency);
    numbered(hrv_key::LinePower, k, result.Lines[k].Power);
  }
  // The spectral indices as far as the result has them: the shares go with a spectrum
  // without power.
  for (int i = static_cast<int>(THRVIndex::HF); i <= static_cast<int>(THRVIndex::IC); ++i) {
    // scalar dereferences the value without a test, so an absent index has to be filtered out
    // here.
    if (result.Value(static_cast<THRVIndex>(i))) {
      scalar(static_cast<THRVIndex>(i));
    }
  }
}

}  // namespace

std::string FormatHRVResult(const THRVResult& Result) {
  if (Result.TooShort) {
    return kHRVSmallSampleError;
  }
  std::string text;
  // About 40 characters a line: the fixed indices plus two lines per spectral line.
  text.reserve(64 * 40 + Result.Lines.size() * 80);
  ForEachLine(Result, [&](const std::string& key, const std::string& value) {
    text += key;
    text += '=';
    text += value;
    text += "\r\n";
  });
  return text;
}

std::vector<TResultLine> HRVResultLines(const THRVResult& Result) {
  if (Result.TooShort) {
    return SplitResultList(kHRVSmallSampleError);
  }
  std::vector<TResultLine> lines;
  ForEachLine(Result, [&](const std::string& key, const std::string& value) {
    lines.push_back({key, value});
  });
  return lines;
}

THRVResult ParseHRVResult(std::string_view List) {
  THRVResult result;
  // Accepts a value only when the number fills the whole text: "12" parses, "12ms" and "" do not.
  // The small-sample error line fails here too, so it never counts as an index.
  const auto number = [](std::string_view text) -> std::optional<float> {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty() ? std::optional<float>(value)
                                                            : std::nullopt;
  };
  for (const TResultLine& line : SplitResultList(List)) {
    const std::optional<float> value = number(line.Value);
    if (!value) {
      continue;
    }
    if (const auto index = HRVIndexOfKey(line.Key)) {
      result.Values[static_cast<std::size_t>(*index)] = *value;
      if (*index == THRVIndex::N) {
        result.Count = static_cast<std::int64_t>(*value);
      }
      // Only a recognised index clears the flag; spectral lines or histogram bins on their own do
      // not.
      result.TooShort = false;
    } else if (IsSpectralLineKey(line.Key)) {
      std::size_t k = 0;
      const char* end = line.Key.data() + line.Key.size();
      std::from_chars(line.Key.data() + 2, end, k);
      if (k > 1'000'000) {
        continue;
      }
      // Frequency and power of one line arrive separately and in either order, so whichever comes
      // first makes the slot. FF5 on an empty vector grows it to six entries, the gaps keeping
      // their defaults.
      if (k >= result.Lines.size()) {
        result.Lines.resize(k + 1);
      }
      (line.Key[1] == 'F' ? result.Lines[k].Frequency : result.Lines[k].Power) = *value;
    } else if (line.Key.size() > 1 && line.Key.starts_with(hrv_key::HistogramBin)) {
      int bin = 0;
      const char* end = line.Key.data() + line.Key.size();
      const auto [ptr, ec] = std::from_chars(line.Key.data() + 1, end, bin);
      if (ec == std::errc() && ptr == end && bin >= 1 && bin <= kHistogramBinCount) {
        result.Histogram[static_cast<std::size_t>(bin - 1)] = *value;
      }
    }
  }
  return result;
}

std::string HRVValueText(const THRVResult& Result, THRVIndex Index) {
  const std::optional<float> value = Result.Value(Index);
  if (!value) {
    return {};
  }
  std::string text;
  if (Index == THRVIndex::N) {
    AppendWhole(text, Result.Count);
  } else {
    AppendIndexValue(text, *value);
  }
  return text;
}

std::vector<TResultLine> SplitResultList(std::string_view Result) {
  std::vector<TResultLine> lines;
  while (!Result.empty()) {
    const std::size_t end = std::min(Result.find('\n'), Result.size());
    std::string_view line = Result.substr(0, end);
    // The cap matters for a last line without a line end: with "B=2" left, end is 3 and min(4, 3)
    // empties the view instead of running past it.
    Result.remove_prefix(std::min(end + 1, Result.size()));
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.empty()) {
      continue;
    }
    // Only the first "=" divides, so "a=b=c" gives key "a" and value "b=c".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      lines.push_back({std::string(line), {}});
    } else {
      lines.push_back({std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))});
    }
  }
  return lines;
}

std::optional<std::string> ResultValue(std::string_view Result, std::string_view Key) {
  for (auto& line : SplitResultList(Result)) {
    if (line.Key == Key) {
      return std::move(line.Value);
    }
  }
  return std::nullopt;
}

bool IsSpectralLineKey(std::string_view Key) {
  // At least one digit is required because all_of is true for an empty range, which would let a
  // bare "FF" through.
  if (Key.size() < 3 ||
      !(Key.starts_with(hrv_key::LineFrequency) || Key.starts_with(hrv_key::LinePower))) {
    return false;
  }
  return std::all_of(Key.begin() + 2, Key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const std::vector<std::string>& HRVScalarKeys() {
  // Built once; immutable afterwards (static initialisation is thread-safe).
  static const std::vector<std::string> keys = [] {
    // The bins go between the statistical and the histogram keys to match the order ForEachLine
    // writes.
    std::vector<std::string> list(kHRVStatisticalKeys.begin(), kHRVStatisticalKeys.end());
    for (int bin = 1; bin <= kHistogramBinCount; ++bin) {
      list.push_back(std::string(hrv_key::HistogramBin) + std::to_string(bin));
    }
    list.insert(list.end(), kHRVHistogramKeys.begin(), kHRVHistogramKeys.end());
    list.insert(list.end(), kHRVSpectralKeys.begin(), kHRVSpectralKeys.end());
    return list;
  }();
  return keys;
}

}  // namespace velmora
