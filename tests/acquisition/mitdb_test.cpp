// Record 100 of the MIT-BIH Arrhythmia Database through the ECG chain: how well
// the automatic and the threshold detector find the annotated beats (sensitivity
// and positive predictivity, 150 ms tolerance). The figures are printed; the
// test fails only where something is broken, not on a modest figure.

#include "acquisition/ecg_chain.h"
#include "ecg_tool_runner.h"
#include "wfdb_record.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace velmora {
namespace {

using test::WfdbHeader;

const std::string kRecord = std::string(VELMORA_SHARED_DATA) + "/mitdb/100";
constexpr double kTolerance = 0.150;  // s

struct Record {
  WfdbHeader header;
  std::vector<float> ecg500;      // MLII in µV at 500 samples per second
  std::vector<double> beatTimes;  // reference beats, s
};

const Record& Record100() {
  static const Record record = [] {
    Record r;
    std::string error;
    std::vector<std::vector<int>> adc;
    std::vector<test::WfdbAnnotation> annotations;
    if (!test::ReadWfdbHeader(kRecord + ".hea", r.header, error) ||
        !test::ReadFormat212(kRecord + ".dat", r.header, adc, error) ||
        !test::ReadMitAnnotations(kRecord + ".atr", annotations, error)) {
      ADD_FAILURE() << error;
      return r;
    }
    const test::WfdbSignal& mlii = r.header.channels[0];
    std::vector<double> microvolts;
    for (int v : adc[0])
      microvolts.push_back((v - mlii.baseline) / mlii.gain * 1000);
    for (double v : test::Resample(microvolts, r.header.frequency, EcgChain::kSampleRate)) {
      r.ecg500.push_back(static_cast<float>(v));
    }
    for (const auto& a : annotations) {
      if (test::IsBeatCode(a.code))
        r.beatTimes.push_back(a.sample / r.header.frequency);
    }
    return r;
  }();
  return record;
}

struct Score {
  int truePositives = 0, references = 0, detections = 0;
  double Sensitivity() const { return double(truePositives) / references; }
  double Predictivity() const { return double(truePositives) / detections; }
};

// One-to-one matching of two sorted time lists within the tolerance.
Score Compare(const std::vector<double>& reference, const std::vector<double>& detected) {
  Score score{0, static_cast<int>(reference.size()), static_cast<int>(detected.size())};
  size_t i = 0, j = 0;
  while (i < reference.size() && j < detected.size()) {
    const double d = detected[j] - reference[i];
    if (std::abs(d) <= kTolerance) {
      ++score.truePositives;
      ++i;
      ++j;
    } else if (d < 0) {
      ++j;
    } else {
      ++i;
    }
  }
  return score;
}

std::vector<double> DetectedBeats(const std::vector<float>& ecg, bool manual,
                                  float threshold = 100) {
  EcgChain chain;
  chain.SetupECG(manual, threshold, 400);
  std::vector<double> times;
  for (float x : ecg) {
    const EcgChainSample s = chain.Put(x);
    if (s.beat)
      times.push_back(s.pulseTime);
  }
  return times;
}

TEST(Mitdb100, ReaderDecodesTheRecord) {
  const Record& r = Record100();
  ASSERT_EQ(r.header.channels.size(), 2u);
  EXPECT_EQ(r.header.frequency, 360);
  EXPECT_EQ(r.header.samples, 650000);
  EXPECT_EQ(r.header.channels[0].description, "MLII");
  EXPECT_EQ(r.header.channels[0].gain, 200);
  EXPECT_EQ(r.header.channels[0].baseline, 1024);

  // The header's first values and 16-bit checksums prove the decoding of every sample.
  std::vector<std::vector<int>> adc;
  std::string error;
  ASSERT_TRUE(test::ReadFormat212(kRecord + ".dat", r.header, adc, error)) << error;
  for (size_t s = 0; s < adc.size(); ++s) {
    SCOPED_TRACE(s);
    ASSERT_EQ(adc[s].size(), 650000u);
    EXPECT_EQ(adc[s][0], r.header.channels[s].initialValue);
    int16_t sum = 0;
    for (int v : adc[s])
      sum = static_cast<int16_t>(sum + v);
    EXPECT_EQ(sum, r.header.channels[s].checksum);
  }

  // 30 min 3 s of beats at 360 Hz, resampled to 500 Hz.
  EXPECT_EQ(r.ecg500.size(), 902777u);
  EXPECT_EQ(r.beatTimes.size(), 2273u);
  EXPECT_TRUE(std::is_sorted(r.beatTimes.begin(), r.beatTimes.end()));
}

TEST(Mitdb100, DetectorsFindTheAnnotatedBeats) {
  const Record& r = Record100();
  ASSERT_FALSE(r.ecg500.empty());
  struct Case {
    bool manual;
    float threshold;  // µV, threshold detector only
    double floor;     // below it something is broken, not merely imprecise
  } cases[] = {
      {false, 0, 0.5},
      // The default of a participant without settings also catches the fall after
      // this record's P waves, and the dead time then hides the R wave.
      {true, 100, 0},
      {true, 200, 0.5},  // the review's default
  };
  for (const Case& c : cases) {
    const std::string name =
        c.manual ? "threshold_" + std::to_string(static_cast<int>(c.threshold)) : "automatic";
    const std::vector<double> detected = DetectedBeats(r.ecg500, c.manual, c.threshold);
    const Score score = Compare(r.beatTimes, detected);
    std::printf(
        "record 100, %s detector: %d of %d beats found, %d detections: "
        "sensitivity %.2f %%, positive predictivity %.2f %%\n",
        name.c_str(), score.truePositives, score.references, score.detections,
        100 * score.Sensitivity(), 100 * score.Predictivity());
    RecordProperty(name + "_sensitivity", std::to_string(score.Sensitivity()));
    RecordProperty(name + "_predictivity", std::to_string(score.Predictivity()));
    // About one detection per beat, and no fewer matches than the floor.
    EXPECT_NEAR(score.detections, score.references, 0.2 * score.references) << name;
    EXPECT_GE(score.Sensitivity(), c.floor) << name;
    EXPECT_GE(score.Predictivity(), c.floor) << name;
  }
}

// The command-line tool gives the same beats from the record converted to text.
TEST(Mitdb100, ToolFindsTheBeatsOfTheTextRecord) {
  const Record& r = Record100();
  ASSERT_FALSE(r.ecg500.empty());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string text = dir.filePath("100.txt").toStdString();
  {
    std::ofstream out(text);
    char buffer[32];
    for (float v : r.ecg500) {
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
      out.write(buffer, end - buffer).put('\n');
    }
    ASSERT_TRUE(out.good());
  }
  for (bool manual : {false, true}) {
    SCOPED_TRACE(manual);
    std::vector<std::string> args{text};
    if (manual)
      args.insert(args.begin(), "--manual");
    const test::ToolResult result = test::RunEcgTool(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::vector<double> times;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
      double time = 0, rr = 0, amplitude = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "%lf\t%lf\t%lf", &time, &rr, &amplitude), 3) << line;
      times.push_back(time);
    }
    const std::vector<double> expected = DetectedBeats(r.ecg500, manual);
    ASSERT_EQ(times.size(), expected.size());
    for (size_t k = 0; k < times.size(); ++k) {
      ASSERT_NEAR(times[k], expected[k], 0.0005) << "beat " << k;
    }
    if (!manual) {
      EXPECT_GT(Compare(r.beatTimes, times).Sensitivity(), 0.5);
    }
  }
}

}  // namespace
}  // namespace velmora
