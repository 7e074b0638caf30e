/*
 * Reads a reference ECG record into memory and brings signals to another sampling rate. The header
 * is parsed first, because the sample reader takes the channel count and length from it; the
 * annotation reader depends on neither. Each reader loads its file, reports failure through its
 * return value and the error text, and leaves its results in the caller's objects. Beat selection
 * and resampling are separate helpers that work on plain values.
 */
#include "wfdb_record.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace velmora::test {
namespace {

// Header lines without the comments and blank lines.
std::vector<std::string> HeaderLines(std::istream& in) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Files with CRLF line ends leave a carriage return that would otherwise stick to the last
    // word or make a blank line look filled.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#')
      continue;
    lines.push_back(line.substr(first));
  }
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

}  // namespace

bool ReadWfdbHeader(const std::string& path, WfdbHeader& header, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  const std::vector<std::string> lines = HeaderLines(in);
  // The number conversions throw on text that is not a number or is out of range; the handler
  // below turns that into the same error return as the explicit checks.
  try {
    if (lines.empty())
      throw std::runtime_error("no record line");
    // name[/segments] channels [frequency[/counter][(base)] [samples ...]]
    const auto record = Words(lines[0]);
    if (record.size() < 2)
      throw std::runtime_error("short record line");
    header.name = record[0];
    const int count = std::stoi(record[1]);
    // Conversion stops at the first character that cannot belong to the number, so 360/360(0)
    // gives 360. When the optional fields are absent, the header keeps the values it came in with.
    if (record.size() > 2)
      header.frequency = std::stod(record[2]);
    if (record.size() > 3)
      header.samples = std::stol(record[3]);
    if (count < 1 || static_cast<int>(lines.size()) < 1 + count) {
      throw std::runtime_error("fewer signal lines than channels");
    }
    header.channels.clear();
    for (int i = 0; i < count; ++i) {
      // file format[x..][:..][+..] gain[(baseline)][/units] resolution zero initial checksum
      // block description
      const auto w = Words(lines[1 + i]);
      if (w.size() < 2)
        throw std::runtime_error("short signal line");
      WfdbSignal s;
      s.file = w[0];
      s.format = std::stoi(w[1]);
      if (w.size() > 2) {
        s.gain = std::stod(w[2]);
        if (s.gain == 0)
          s.gain = 200;
      }
      if (w.size() > 4)
        s.adcZero = std::stoi(w[4]);
      // The ADC zero has to be read before this, as it is the baseline unless the gain field has
      // one in parentheses: 200(1024)/mV gives gain 200 and baseline 1024.
      s.baseline = s.adcZero;
      if (w.size() > 2) {
        if (const auto open = w[2].find('('); open != std::string::npos) {
          s.baseline = std::stoi(w[2].substr(open + 1));
        }
      }
      if (w.size() > 5)
        s.initialValue = std::stoi(w[5]);
      if (w.size() > 6)
        s.checksum = std::stoi(w[6]);
      if (w.size() > 8)
        s.description = w[8];
      header.channels.push_back(s);
    }
  } catch (const std::exception& e) {
    error = path + ": " + e.what();
    return false;
  }
  for (const WfdbSignal& s : header.channels) {
    // One shared file is required because the sample reader de-interleaves a single stream across
    // all channels.
    if (s.format != 212 || s.file != header.channels[0].file) {
      error = path + ": only channels sharing one format-212 file are read";
      return false;
    }
  }
  return true;
}

// The header must list at least one channel, as their number divides the sample count; a header
// that was read successfully does.
bool ReadFormat212(const std::string& path, const WfdbHeader& header,
                   std::vector<std::vector<int>>& samples, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  const size_t channels = header.channels.size();
  // Two 12-bit samples in three bytes: the low byte of the first, the two high
  // nibbles, the low byte of the second.
  const size_t total = bytes.size() / 3 * 2;
  std::vector<int> flat;
  flat.reserve(total);
  for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
    // Bytes FF 7F 01 give 0xFFF for the first sample and 0x701 for the second. The loop after this
    // one makes them signed 12-bit values, -1 and 1793.
    flat.push_back(bytes[i] | (bytes[i + 1] & 0x0F) << 8);
    flat.push_back(bytes[i + 2] | (bytes[i + 1] & 0xF0) << 4);
  }
  for (int& v : flat) {
    if (v > 2047)
      v -= 4096;
  }
  // The division drops an incomplete last frame. A header length of 0 means it is not given, and
  // then all whole frames are kept.
  size_t frames = flat.size() / channels;
  if (header.samples > 0) {
    if (static_cast<size_t>(header.samples) > frames) {
      error = path + ": fewer samples than the header gives";
      return false;
    }
    frames = header.samples;
  }
  samples.assign(channels, std::vector<int>(frames));
  for (size_t f = 0; f < frames; ++f) {
    for (size_t s = 0; s < channels; ++s)
      samples[s][f] = flat[f * channels + s];
  }
  return true;
}

bool ReadMitAnnotations(const std::string& path, std::vector<WfdbAnnotation>& annotations,
                        std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  enum { kSkip = 59, kNum = 60, kSub = 61, kChn = 62, kAux = 63 };
  annotations.clear();
  long time = 0;
  size_t pos = 0;
  auto word = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8; };
  while (pos + 1 < bytes.size()) {
    const int w = word(pos);
    pos += 2;
    // The top 6 bits are the code and the low 10 the value: bytes 12 04 form 0x0412, which is code
    // 1 with value 18.
    const int code = w >> 10, value = w & 0x3FF;
    if (code == 0 && value == 0)
      return true;  // end of the annotations
    switch (code) {
      case kSkip: {  // a 32-bit interval follows, high word first
        if (pos + 3 >= bytes.size())
          break;
        // The halves are joined unsigned and then made signed, so an interval can also move the
        // time back. Words 1 and 2 give 65538.
        const int32_t interval = static_cast<int32_t>(static_cast<uint32_t>(word(pos)) << 16 |
                                                      static_cast<uint32_t>(word(pos + 2)));
        time += interval;
        pos += 4;
        break;
      }
      case kNum:
      case kSub:
      case kChn:
        break;
      case kAux:
        // The value is the byte length of the text, which is padded to an even size: 5 bytes of
        // text skip 6.
        pos += value + (value & 1);
        break;
      default:
        // Times are stored as differences, so the running sum includes any skip intervals read
        // since the last annotation.
        time += value;
        annotations.push_back({time, code});
    }
  }
  error = path + ": no end mark";
  return false;
}

bool IsBeatCode(int code) {
  static constexpr int kBeats[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                   11, 12, 13, 25, 30, 34, 35, 37, 38, 41};
  return std::find(std::begin(kBeats), std::end(kBeats), code) != std::end(kBeats);
}

// Both rates must be positive, or the position never reaches the end of the input. Going from 360
// to 250 Hz the step is 1.44, so output 1 lies 0.44 of the way from sample 1 to sample 2.
std::vector<double> Resample(const std::vector<double>& in, double from, double to) {
  std::vector<double> out;
  if (in.empty())
    return out;
  const double step = from / to;
  for (size_t n = 0;; ++n) {
    const double pos = n * step;
    const size_t i = static_cast<size_t>(pos);
    // The last sample has no right neighbour to interpolate with, so it is output only when a
    // position falls exactly on it; 3 samples taken from 2 to 4 Hz give 5.
    if (i + 1 >= in.size()) {
      if (i + 1 == in.size() && pos == i)
        out.push_back(in[i]);
      break;
    }
    const double frac = pos - i;
    out.push_back(in[i] + (in[i + 1] - in[i]) * frac);
  }
  return out;
}

}  // namespace velmora::test
