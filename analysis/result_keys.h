#pragma once

// The keys of the HRV result list, once for the writer (CalcHRVIndices) and every reader
// (review, report, dynamics, tools). The list is text: "key=value" lines in this order:
//   N ... RMax/Rmin, H1 ... H28, Moda ... VPR, FF0, FA0, FF1, FA1 ..., HF ... IC.
// A reader looks a value up by key: ResultValue(result, hrv_key::RMSSD).

#include <array>
#include <string_view>

namespace velmora {

namespace hrv_key {
inline constexpr std::string_view Error = "Error";  // the only line of a too short series
inline constexpr std::string_view N = "N";
inline constexpr std::string_view Mean = "Mean";
inline constexpr std::string_view StdDev = "StdDev";
inline constexpr std::string_view Pulse = "Pulse";
inline constexpr std::string_view RMax = "RMax";
inline constexpr std::string_view RMin = "RMin";
inline constexpr std::string_view X = "X";
inline constexpr std::string_view CV = "CV";
inline constexpr std::string_view RMaxRmin = "RMax/Rmin";
inline constexpr std::string_view HistogramBin = "H";  // + bin number 1 ... kHistogramBinCount
inline constexpr std::string_view Moda = "Moda";
inline constexpr std::string_view AModa = "AModa";
inline constexpr std::string_view IN = "IN";
inline constexpr std::string_view RMSSD = "RMSSD";
inline constexpr std::string_view PAPR = "PAPR";
inline constexpr std::string_view IVR = "IVR";
inline constexpr std::string_view VPR = "VPR";
inline constexpr std::string_view LineFrequency = "FF";  // + spectral line number from 0
inline constexpr std::string_view LinePower = "FA";      // + spectral line number from 0
inline constexpr std::string_view HF = "HF";
inline constexpr std::string_view LF = "LF";
inline constexpr std::string_view VLF = "VLF";
inline constexpr std::string_view TP = "TP";
inline constexpr std::string_view PercentHF = "%HF";
inline constexpr std::string_view PercentLF = "%LF";
inline constexpr std::string_view PercentVLF = "%VLF";
inline constexpr std::string_view PercentHFnu = "%HFnu";
inline constexpr std::string_view PercentLFnu = "%LFnu";
inline constexpr std::string_view LFtoHF = "LF/HF";
inline constexpr std::string_view IC = "IC";
}  // namespace hrv_key

// The interval histogram: bins of 50 ms from 300 ms, the last one open upwards.
inline constexpr int kHistogramBinCount = 28;
inline constexpr int kHistogramBinWidth = 50;

// The scalar keys of each part of a complete list, in list order.
inline constexpr std::array kHRVStatisticalKeys = {
    hrv_key::N,    hrv_key::Mean, hrv_key::StdDev, hrv_key::Pulse,   hrv_key::RMax,
    hrv_key::RMin, hrv_key::X,    hrv_key::CV,     hrv_key::RMaxRmin};
inline constexpr std::array kHRVHistogramKeys = {hrv_key::Moda,  hrv_key::AModa, hrv_key::IN,
                                                 hrv_key::RMSSD, hrv_key::PAPR,  hrv_key::IVR,
                                                 hrv_key::VPR};
// A list whose spectrum has no power ends after TP.
inline constexpr std::array kHRVSpectralKeys = {
    hrv_key::HF,          hrv_key::LF,        hrv_key::VLF,        hrv_key::TP,
    hrv_key::PercentHF,   hrv_key::PercentLF, hrv_key::PercentVLF, hrv_key::PercentHFnu,
    hrv_key::PercentLFnu, hrv_key::LFtoHF,    hrv_key::IC};

}  // namespace velmora
