#include "interchange/edf_export.h"

#include <edflib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

#include "platform/whole_file.h"

namespace velmora {

namespace {

// Lower-case Cyrillic а..я (U+0430..U+044F) in Latin letters; capitals map to the same.
constexpr std::string_view kCyrillic[32] = {
    "a", "b", "v", "g", "d", "e",  "zh", "z",  "i",  "y",    "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "",  "y", "",  "e", "yu", "ya"};

// The file is first made in memory (EDFlib writes through stdio and neither reports every
// failed write nor a failed close): it is read back and checked there, and only then
// copied to disk through writes that are each checked.
class TMemoryFile {
 public:
  TMemoryFile() : fd_(::memfd_create("velmora-edf", MFD_CLOEXEC)) {}
  ~TMemoryFile() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  TMemoryFile(const TMemoryFile&) = delete;
  TMemoryFile& operator=(const TMemoryFile&) = delete;
  bool Valid() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // A name that opens this very file again (EDFlib takes names, not descriptors).
  std::string Name() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_ = -1;
};

// Closes the handle once.
class TEdfWriter {
 public:
  TEdfWriter(const std::string& file, int signals) {
    handle_ = edfopen_file_writeonly(file.c_str(), EDFLIB_FILETYPE_EDFPLUS, signals);
  }
  ~TEdfWriter() {
    if (handle_ >= 0) {
      edfclose_file(handle_);
    }
  }
  TEdfWriter(const TEdfWriter&) = delete;
  TEdfWriter& operator=(const TEdfWriter&) = delete;
  int Handle() const { return handle_; }
  bool Close() {
    const int result = edfclose_file(handle_);
    handle_ = -1;
    return result == 0;
  }

 private:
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

// Beat times up to 10^7 s, as the RR table import accepts.
constexpr double kMaxEdfBeatMs = 1e10;
// A header number has 8 characters; the range written is the signal's with 1 % margin.
constexpr double kMaxEdfValue = 9e6;
// EDFlib's limit of annotation signals.
constexpr std::size_t kMaxAnnotationSignals = 64;

// `decimals` after the point, "." whatever the process locale.
std::string Number(double value, int decimals) {
  char buffer[400];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
  return std::string(buffer, end);
}

// Up to 7 significant digits, an exponent for very large or small values.
std::string Short(double value) {
  char buffer[40];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7).ptr;
  return std::string(buffer, end);
}

// A whole number in the header's text at `at` (`size` characters, blanks after it).
bool HeaderNumber(std::string_view header, std::size_t at, std::size_t size, long long& value) {
  if (header.size() < at + size) {
    return false;
  }
  std::string_view text = header.substr(at, size);
  text = text.substr(0, text.find(' '));
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ReadAt(int fd, std::size_t offset, std::size_t size, std::string& bytes) {
  bytes.resize(size);
  return ::pread(fd, bytes.data(), size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// The made file checked before it goes anywhere: its size is what its header says (header
// bytes + records x record size), and EDFlib reads it back with every record and every
// annotation and the header's range as it was set.
bool CheckEdf(const TMemoryFile& memory, std::size_t records, std::size_t annotations,
              double phys_min, double phys_max, std::string& why) {
  struct stat info {};
  std::string header;
  long long header_bytes = 0, header_records = 0, signals = 0;
  if (::fstat(memory.Fd(), &info) != 0 || !ReadAt(memory.Fd(), 0, 256, header) ||
      !HeaderNumber(header, 184, 8, header_bytes) ||
      !HeaderNumber(header, 236, 8, header_records) || !HeaderNumber(header, 252, 4, signals) ||
      signals < 1 || signals > 65 || header_bytes != 256 * (signals + 1) ||
      !ReadAt(memory.Fd(), 0, static_cast<std::size_t>(header_bytes), header)) {
    why = "unreadable header";
    return false;
  }
  long long record_bytes = 0;
  for (long long i = 0; i < signals; ++i) {
    long long samples = 0;
    if (!HeaderNumber(header, static_cast<std::size_t>(256 + signals * 216 + i * 8), 8, samples)) {
      why = "unreadable header";
      return false;
    }
    record_bytes += 2 * samples;
  }
  const long long expected = header_bytes + header_records * record_bytes;
  if (header_records != static_cast<long long>(records) || info.st_size != expected) {
    why = std::to_string(info.st_size) + " bytes, " + std::to_string(header_records) +
          " data records; expected " + std::to_string(expected) + " bytes, " +
          std::to_string(records) + " records";
    return false;
  }
  edf_hdr_struct read{};
  if (edfopen_file_readonly(memory.Name().c_str(), &read, EDFLIB_READ_ALL_ANNOTATIONS) != 0) {
    why = "EDFlib cannot read it back (error " + std::to_string(read.filetype) + ")";
    return false;
  }
  const bool same = read.datarecords_in_file == static_cast<long long>(records) &&
                    read.annotations_in_file == static_cast<long long>(annotations) &&
                    read.signalparam[0].phys_min == phys_min &&
                    read.signalparam[0].phys_max == phys_max;
  if (!same) {
    why = "read back with " + std::to_string(read.datarecords_in_file) + " records and " +
          std::to_string(read.annotations_in_file) + " annotations, range " +
          Number(read.signalparam[0].phys_min, 1) + " .. " +
          Number(read.signalparam[0].phys_max, 1);
  }
  edfclose_file(read.handle);
  return same;
}

// The checked file from memory to its place, through a hidden file beside it renamed over
// it once every byte is on disk.
bool CopyToFile(int fd, const std::filesystem::path& file, std::string& error) {
  TAtomicFile out;
  if (!out.Open(file, error)) {
    return false;
  }
  std::string chunk(1 << 20, '\0');
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), at);
    if (got < 0) {
      error = file.string() + ": cannot read the made EDF+ file: " + std::strerror(errno);
      return false;
    }
    if (got == 0) {
      break;
    }
    if (!out.Write(std::string_view(chunk.data(), static_cast<std::size_t>(got)), error)) {
      return false;
    }
    at += got;
  }
  return out.Commit(error);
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
  const auto fail = [&](const std::string& why) {
    error = file.string() + ": " + why;
    return false;
  };
  const bool beats_only = recording.Ecg.empty();
  const int rate = beats_only ? kTachogramRate : recording.EcgRate;
  if (rate <= 0) {
    return fail("no sample rate");
  }
  const TRRList& beats = recording.Beats;
  for (std::size_t j = 0; j < beats.size(); ++j) {
    const double at = beats[j].Rtime;
    if (!std::isfinite(at) || at < 0.0 || at > kMaxEdfBeatMs ||
        (j > 0 && at < beats[j - 1].Rtime)) {
      return fail("beat " + std::to_string(j + 1) + " has no valid time (" + Short(at / 1000.0) +
                  " s): the beats must run forward from 0 to 10^7 s");
    }
  }
  std::vector<double> signal;
  if (beats_only) {
    const double last_ms = beats.empty() ? 0.0 : beats.back().Rtime;
    const auto samples = static_cast<std::size_t>(std::floor(last_ms / 1000.0 * rate)) + 1;
    signal = Tachogram(beats, samples);
  } else {
    signal.assign(recording.Ecg.begin(), recording.Ecg.end());
  }
  // The range goes into the header as text of 8 characters: a value beyond it (or not a
  // number at all) cannot be written truthfully, and is not silently changed either.
  for (std::size_t k = 0; k < signal.size(); ++k) {
    if (!std::isfinite(signal[k]) || std::fabs(signal[k]) > kMaxEdfValue) {
      return fail(
          (beats_only ? "the RR interval at " : "ECG sample " + std::to_string(k + 1) + " at ") +
          Number(static_cast<double>(k) / rate, 3) + " s is " + Short(signal[k]) +
          (beats_only ? " ms" : " uV") + ": an EDF+ file holds values up to +-" +
          Number(kMaxEdfValue, 0));
    }
  }
  const std::size_t records = (signal.size() + rate - 1) / rate;
  signal.resize(records * rate, signal.back());

  std::size_t annotations = beats.size();
  for (std::size_t j = 0; j + 1 < beats.size(); ++j) {
    annotations += beats[j].IsBad ? 1 : 0;
  }
  // Each annotation signal holds one annotation per data record; EDFlib drops without a
  // word whatever does not fit.
  const std::size_t annotation_signals =
      std::max<std::size_t>(1, (annotations + records - 1) / records);
  if (annotation_signals > kMaxAnnotationSignals) {
    return fail(std::to_string(annotations) + " annotations do not fit in " +
                std::to_string(records) + " s of signal (at most " +
                std::to_string(kMaxAnnotationSignals) + " per second)");
  }
  const auto [low, high] = std::minmax_element(signal.begin(), signal.end());
  const double margin = std::max(1.0, (*high - *low) * 0.01);
  // Whole numbers: the header keeps the range as 8 characters of text, and the digital
  // values are computed against exactly what will be read back.
  const double phys_min = std::floor(*low - margin);
  const double phys_max = std::ceil(*high + margin);

  TMemoryFile memory;
  if (!memory.Valid()) {
    return fail(std::string("cannot make the EDF+ file: ") + std::strerror(errno));
  }
  TEdfWriter writer(memory.Name(), 1);
  const int h = writer.Handle();
  if (h < 0) {
    return fail("cannot make the EDF+ file (EDFlib error " + std::to_string(h) + ")");
  }
  const int year = recording.Year >= 1985 && recording.Year <= 2084 ? recording.Year : 1985;
  const bool known = year == recording.Year;
  bool ok =
      edf_set_samplefrequency(h, 0, rate) == 0 && edf_set_physical_minimum(h, 0, phys_min) == 0 &&
      edf_set_physical_maximum(h, 0, phys_max) == 0 && edf_set_digital_minimum(h, 0, -32768) == 0 &&
      edf_set_digital_maximum(h, 0, 32767) == 0 &&
      edf_set_label(h, 0, beats_only ? "RR" : "ECG") == 0 &&
      edf_set_physical_dimension(h, 0, beats_only ? "ms" : "uV") == 0 &&
      edf_set_number_of_annotation_signals(h, static_cast<int>(annotation_signals)) == 0 &&
      edf_set_startdatetime(h, year, known ? recording.Month : 1, known ? recording.Day : 1,
                            known ? recording.Hour : 0, known ? recording.Minute : 0, 0) == 0 &&
      edf_set_patientcode(h, EdfHeaderText(recording.PatientCode).c_str()) == 0 &&
      edf_set_patientname(h, EdfHeaderText(recording.PatientName).c_str()) == 0 &&
      edf_set_equipment(h, "Velmora") == 0;
  if (ok && (recording.PatientSex == 'M' || recording.PatientSex == 'F')) {
    ok = edf_set_gender(h, recording.PatientSex == 'M' ? 1 : 0) == 0;  // else "X"
  }
  if (!ok) {
    return fail("EDFlib refused the header");
  }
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
  for (std::size_t j = 0; ok && j < beats.size(); ++j) {
    const double at = beats[j].Rtime;
    const std::string text = beats_only && j > 0 ? "RR=" + Number(Interval(beats, j - 1), 1) : "R";
    ok = edfwrite_annotation_utf8(h, Onset(at), -1, text.c_str()) == 0;
    if (ok && beats[j].IsBad && j + 1 < beats.size()) {
      ok = edfwrite_annotation_utf8(h, Onset(at), Onset(Interval(beats, j)), "Excluded interval") ==
           0;
    }
  }
  if (!ok || !writer.Close()) {
    return fail("EDFlib could not write the EDF+ file");
  }
  std::string why;
  if (!CheckEdf(memory, records, annotations, phys_min, phys_max, why)) {
    return fail("the EDF+ file came out damaged: " + why);
  }
  return CopyToFile(memory.Fd(), file, error);
}

}  // namespace velmora
