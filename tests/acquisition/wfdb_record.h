#pragma once

// A small reader of the WFDB files the reference recording comes in: the
// header (".hea"), samples in format 212 (".dat") and MIT annotations (".atr").

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::test {

struct WfdbSignal {
  std::string file;
  int format = 0;
  double gain = 200;  // ADC units per mV
  int baseline = 0;   // ADC value of 0 mV
  int adcZero = 0;
  int initialValue = 0;
  int checksum = 0;  // 16-bit sum of all samples
  std::string description;
};

struct WfdbHeader {
  std::string name;
  double frequency = 250;
  long samples = 0;  // per signal
  std::vector<WfdbSignal> channels;
};

// False with `error` set when the header cannot be read or is not a single-file format-212 record.
bool ReadWfdbHeader(const std::string& path, WfdbHeader& header, std::string& error);

// Samples of every signal (ADC units), de-interleaved from a format-212 file.
bool ReadFormat212(const std::string& path, const WfdbHeader& header,
                   std::vector<std::vector<int>>& samples, std::string& error);

struct WfdbAnnotation {
  long sample = 0;
  int code = 0;
};

bool ReadMitAnnotations(const std::string& path, std::vector<WfdbAnnotation>& annotations,
                        std::string& error);

// Annotation codes that mark a QRS complex (normal, bundle branch block,
// premature, escape, paced, fusion and unclassified beats).
bool IsBeatCode(int code);

// Linear interpolation of `in` (at `from` Hz) onto a grid of `to` Hz.
std::vector<double> Resample(const std::vector<double>& in, double from, double to);

}  // namespace velmora::test
