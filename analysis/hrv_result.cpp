#include "analysis/hrv_result.h"

#include <charconv>
#include <cmath>

namespace velmora {
namespace {

constexpr std::array<std::string_view, kHRVIndexCount> kKeys = {
    hrv_key::N,           hrv_key::Mean,      hrv_key::StdDev,     hrv_key::Pulse,
    hrv_key::RMax,        hrv_key::RMin,      hrv_key::X,          hrv_key::CV,
    hrv_key::RMaxRmin,    hrv_key::Moda,      hrv_key::AModa,      hrv_key::IN,
    hrv_key::RMSSD,       hrv_key::PAPR,      hrv_key::IVR,        hrv_key::VPR,
    hrv_key::HF,          hrv_key::LF,        hrv_key::VLF,        hrv_key::TP,
    hrv_key::PercentHF,   hrv_key::PercentLF, hrv_key::PercentVLF, hrv_key::PercentHFnu,
    hrv_key::PercentLFnu, hrv_key::LFtoHF,    hrv_key::IC};

}  // namespace

std::string_view HRVKey(THRVIndex index) {
  return kKeys[static_cast<std::size_t>(index)];
}

std::optional<THRVIndex> HRVIndexOfKey(std::string_view key) {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (kKeys[i] == key)
      return static_cast<THRVIndex>(i);
  }
  return std::nullopt;
}

double ListedIndexValue(float Value) {
  if (!std::isfinite(Value))
    return Value;
  // The rounding of FormatIndexValue; a decimal read back is the double nearest to it,
  // and so is the quotient of its exact integer units by the exact power of ten.
  const double divisor = Value > 1.0f ? 10.0 : 1000.0;
  const double units = std::round(static_cast<double>(Value) * divisor);
  if (std::fabs(units) >= 9.0e15)
    return Value;  // written with all its digits
  return units == 0 ? 0.0 : units / divisor;
}

std::optional<double> THRVResult::Listed(THRVIndex index) const {
  if (index == THRVIndex::N)
    return Value(index) ? std::optional<double>(static_cast<double>(Count)) : std::nullopt;
  const std::optional<float> value = Value(index);
  return value ? std::optional<double>(ListedIndexValue(*value)) : std::nullopt;
}

std::optional<float> HRVValue(const THRVResult& result, std::string_view key) {
  if (const auto index = HRVIndexOfKey(key))
    return result.Value(*index);
  // "H" and the bin number as the list writes it (no sign, no leading zero).
  if (result.TooShort || key.size() < 2 || !key.starts_with(hrv_key::HistogramBin) || key[1] == '0')
    return std::nullopt;
  int bin = 0;
  const char* end = key.data() + key.size();
  const auto [ptr, ec] = std::from_chars(key.data() + hrv_key::HistogramBin.size(), end, bin);
  if (ec != std::errc() || ptr != end || bin < 1 || bin > kHistogramBinCount)
    return std::nullopt;
  return result.Histogram[static_cast<std::size_t>(bin - 1)];
}

}  // namespace velmora
