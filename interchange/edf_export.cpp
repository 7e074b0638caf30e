#include "interchange/edf_export.h"

#include <edflib.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace velmora {

namespace {

// Lower-case Cyrillic а..я (U+0430..U+044F) in Latin letters; capitals map to the same.
constexpr std::string_view kCyrillic[32] = {
    "a", "b", "v", "g", "d", "e",  "zh", "z",  "i",  "y",    "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "",  "y", "",  "e", "yu", "ya"};

// Closes the handle once; removes the file unless the writing finished.
class TEdfWriter {
 public:
  TEdfWriter(const std::filesystem::path& file, int signals) : file_(file) {
    handle_ = edfopen_file_writeonly(file.c_str(), EDFLIB_FILETYPE_EDFPLUS, signals);
  }
  ~TEdfWriter() {
    if (handle_ >= 0) {
      edfclose_file(handle_);
      std::error_code ec;
      std::filesystem::remove(file_, ec);
    }
  }
  int Handle() const { return handle_; }
  bool Close() {
    const int result = edfclose_file(handle_);
    handle_ = -1;
    return result == 0;
  }

 private:
  std::filesystem::path file_;
  int handle_ = -1;
};

double Interval(const TRRList& beats, std::size_t j) {
  return static_cast<double>(beats[j + 1].Rtime) - static_cast<double>(beats[j].Rtime);
}

// The interval in progress at `seconds`: from the beat before it to the one after; the
// first or last interval outside the beats.
std::vector<double> Tachogram(const TRRList& beats, std::size_t samples) {
  std::vector<double> out(samples, 0.0);
  if (beats.size() < 2) {
    return out;
  }
  std::size_t j = 0;
  for (std::size_t k = 0; k < samples; ++k) {
    const double ms = 1000.0 * static_cast<double>(k) / kTachogramRate;
    while (j + 2 < beats.size() && ms >= static_cast<double>(beats[j + 1].Rtime)) {
      ++j;
    }
    out[k] = Interval(beats, j);
  }
  return out;
}

long long Onset(double ms) {
  return std::llround(ms * 10.0);  // units of 100 us
}

}  // namespace

std::string EdfHeaderText(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += (c > 0x20 && c < 0x7F) ? static_cast<char>(c) : '_';
      continue;
    }
    // Two-byte sequences of U+0400..U+04FF.
    if ((c == 0xD0 || c == 0xD1) && i + 1 < utf8.size()) {
      const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      ++i;
      if (code == 0x401 || code == 0x451) {  // Ё ё
        out += code == 0x401 ? "E" : "e";
      } else if (code >= 0x410 && code <= 0x44F) {
        const bool capital = code < 0x430;
        std::string latin(kCyrillic[(code - 0x410) % 32]);
        if (capital && !latin.empty()) {
          latin[0] = static_cast<char>(latin[0] - 'a' + 'A');
        }
        out += latin;
      } else {
        out += '_';
      }
      continue;
    }
    // Any other sequence: one "_" for its lead byte, its continuation bytes skipped.
    out += '_';
    while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0u) == 0x80u) {
      ++i;
    }
  }
  return out.empty() ? "X" : out;
}

bool WriteEdfPlus(const std::filesystem::path& file, const TEdfRecording& recording,
                  std::string& error) {
  const bool beats_only = recording.Ecg.empty();
  const int rate = beats_only ? kTachogramRate : recording.EcgRate;
  if (rate <= 0) {
    error = file.string() + ": no sample rate";
    return false;
  }
  std::vector<double> signal;
  if (beats_only) {
    const double last_ms =
        recording.Beats.empty() ? 0.0 : static_cast<double>(recording.Beats.back().Rtime);
    const auto samples =
        static_cast<std::size_t>(std::floor(std::max(0.0, last_ms) / 1000.0 * rate)) + 1;
    signal = Tachogram(recording.Beats, samples);
  } else {
    signal.assign(recording.Ecg.begin(), recording.Ecg.end());
  }
  for (double& v : signal) {
    if (!std::isfinite(v)) {
      v = 0.0;
    }
  }
  const std::size_t records = (signal.size() + rate - 1) / rate;
  signal.resize(records * rate, signal.back());

  std::size_t annotations = recording.Beats.size();
  for (const TRRData& beat : recording.Beats) {
    annotations += beat.IsBad ? 1 : 0;
  }
  const auto [low, high] = std::minmax_element(signal.begin(), signal.end());
  const double margin = std::max(1.0, (*high - *low) * 0.01);
  // Whole numbers: the header keeps the range as 8 characters of text, and the digital
  // values are computed against exactly what will be read back.
  const double phys_min = std::floor(*low - margin);
  const double phys_max = std::ceil(*high + margin);

  // Written beside its place under a hidden name and renamed into it only when complete,
  // so a failure leaves an earlier file of that name as it was.
  const std::filesystem::path partial =
      file.parent_path() /
      ("." + file.filename().string() + ".partial-" + std::to_string(getpid()));
  TEdfWriter writer(partial, 1);
  const int h = writer.Handle();
  if (h < 0) {
    error =
        file.string() + ": cannot create the EDF+ file (EDFlib error " + std::to_string(h) + ")";
    return false;
  }
  const int annotation_signals = static_cast<int>(
      std::clamp<std::size_t>(annotations / std::max<std::size_t>(records, 1) + 2, 1, 64));
  const int year = recording.Year >= 1985 && recording.Year <= 2084 ? recording.Year : 1985;
  const bool known = year == recording.Year;
  bool ok =
      edf_set_samplefrequency(h, 0, rate) == 0 && edf_set_physical_minimum(h, 0, phys_min) == 0 &&
      edf_set_physical_maximum(h, 0, phys_max) == 0 && edf_set_digital_minimum(h, 0, -32768) == 0 &&
      edf_set_digital_maximum(h, 0, 32767) == 0 &&
      edf_set_label(h, 0, beats_only ? "RR" : "ECG") == 0 &&
      edf_set_physical_dimension(h, 0, beats_only ? "ms" : "uV") == 0 &&
      edf_set_number_of_annotation_signals(h, annotation_signals) == 0 &&
      edf_set_startdatetime(h, year, known ? recording.Month : 1, known ? recording.Day : 1,
                            known ? recording.Hour : 0, known ? recording.Minute : 0, 0) == 0 &&
      edf_set_patientcode(h, EdfHeaderText(recording.PatientCode).c_str()) == 0 &&
      edf_set_patientname(h, EdfHeaderText(recording.PatientName).c_str()) == 0 &&
      edf_set_equipment(h, "Velmora") == 0;
  // Rounded to the nearest step here: EDFlib's own conversion truncates.
  const double gain = 65535.0 / (phys_max - phys_min);
  std::vector<short> digital(signal.size());
  for (std::size_t k = 0; k < signal.size(); ++k) {
    digital[k] = static_cast<short>(
        std::clamp<long long>(std::llround((signal[k] - phys_min) * gain) - 32768, -32768, 32767));
  }
  for (std::size_t r = 0; ok && r < records; ++r) {
    ok = edfwrite_digital_short_samples(h, digital.data() + r * rate) == 0;
  }
  const TRRList& beats = recording.Beats;
  for (std::size_t j = 0; ok && j < beats.size(); ++j) {
    const double at = static_cast<double>(beats[j].Rtime);
    std::string text = "R";
    if (beats_only && j > 0) {
      // to_chars: "." whatever the process locale.
      char buffer[48];
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, Interval(beats, j - 1),
                                     std::chars_format::fixed, 1)
                           .ptr;
      text = "RR=" + std::string(buffer, end);
    }
    ok = edfwrite_annotation_utf8(h, Onset(at), -1, text.c_str()) == 0;
    if (ok && beats[j].IsBad && j + 1 < beats.size()) {
      ok = edfwrite_annotation_utf8(h, Onset(at), Onset(Interval(beats, j)), "Excluded interval") ==
           0;
    }
  }
  if (!ok || !writer.Close()) {
    error = file.string() + ": cannot write the EDF+ file";
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    error = file.string() + ": cannot put the EDF+ file in place: " + ec.message();
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace velmora
