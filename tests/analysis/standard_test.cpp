// The standard indices against the numpy/scipy reference (fixtures/standard/*.txt, made by
// make_fixtures.py there), on the kept intervals of the result list, and at the edges.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/hrv_indices.h"
#include "analysis/result_list.h"
#include "analysis/standard_indices.h"
#include "analysis/standard_parts.h"

namespace velmora {
namespace {

struct TFixture {
  std::string Name;
  TStandardOptions Options;
  std::vector<double> Intervals;
  std::map<std::string, double> Expected;
};

TFixture ReadFixture(const std::filesystem::path& file) {
  TFixture fixture;
  fixture.Name = file.stem().string();
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "options") {
      std::string option;
      while (words >> option) {
        const auto eq = option.find('=');
        const std::string name = option.substr(0, eq);
        const double value = std::stod(option.substr(eq + 1));
        if (name == "smoothness") {
          fixture.Options.SmoothnessPriors = value != 0.0;
        } else if (name == "threshold") {
          fixture.Options.NNThreshold = value;
        }
      }
    } else if (kind == "rr") {
      double value = 0.0;
      while (words >> value) {
        fixture.Intervals.push_back(value);
      }
    } else if (kind == "expect") {
      std::string key;
      double value = 0.0;
      words >> key >> value;
      fixture.Expected[key] = value;
    }
  }
  return fixture;
}

std::map<std::string, double> ParseList(const std::string& list) {
  std::map<std::string, double> values;
  for (const auto& line : SplitResultList(list)) {
    values[line.Key] = std::stod(line.Value);
  }
  return values;
}

TEST(StandardIndices, ReproduceTheScipyReferenceWithinATenthOfAPercent) {
  const std::filesystem::path folder = std::filesystem::path(VELMORA_TEST_FIXTURES) / "standard";
  int cases = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".txt") {
      continue;
    }
    const TFixture fixture = ReadFixture(entry.path());
    SCOPED_TRACE(fixture.Name);
    ASSERT_GT(fixture.Intervals.size(), 300u);
    ++cases;
    // Through the written list, so its keys and its number format are checked too.
    const auto values = ParseList(FormatStandardList(
        CalcStandardIndices(std::span<const double>(fixture.Intervals), fixture.Options)));
    EXPECT_EQ(values.size(), fixture.Expected.size()) << "every index is defined for these series";
    for (const auto& [key, expected] : fixture.Expected) {
      const auto found = values.find(key);
      ASSERT_NE(found, values.end()) << key;
      EXPECT_NEAR(found->second, expected, std::abs(expected) * 1e-3) << key;
    }
  }
  EXPECT_EQ(cases, 3);
}

TEST(StandardIndices, UseTheIntervalsTheResultListKeeps) {
  // 400 beats; one excluded interval and one artefact (which takes its neighbours).
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0.0, 30.0);
  TRRList beats;
  double time = 0.0;
  for (int i = 0; i < 400; ++i) {
    TRRData beat;
    beat.Rtime = static_cast<decltype(beat.Rtime)>(time);
    beat.IsBad = i == 100;
    beats.push_back(beat);
    time += i == 200 ? 2500.0 : std::round(800.0 + noise(random));
  }
  std::string result;
  CalcHRVIndices(beats, result);
  const TStandardIndices indices = CalcStandardIndices(beats);
  EXPECT_EQ(std::to_string(indices.N), ResultValue(result, "N").value());
  EXPECT_EQ(indices.N, 399 - 1 - 3);
  ASSERT_TRUE(indices.MeanNN.has_value());
  EXPECT_NEAR(*indices.MeanNN, std::stod(ResultValue(result, "Mean").value()), 0.05);
  // The population deviation of the list and the sample one here differ by sqrt(N/(N-1)).
  const double population = std::stod(ResultValue(result, "StdDev").value());
  EXPECT_NEAR(*indices.SDNN, population * std::sqrt(indices.N / (indices.N - 1.0)), 0.05);
}

TEST(StandardIndices, SinusoidPowerLandsInItsBandWithItsVariance) {
  // 20 minutes of 1000 ms +- 40 ms at 0.1 Hz: variance 800 ms^2, all of it LF.
  std::vector<double> rr;
  double time = 0.0;
  while (time < 1200.0) {
    const double interval = 1000.0 + 40.0 * std::sin(2.0 * std::numbers::pi * 0.1 * time);
    rr.push_back(interval);
    time += interval / 1000.0;
  }
  const TStandardIndices indices = CalcStandardIndices(std::span<const double>(rr));
  for (const TStandardBands* bands : {&indices.Welch, &indices.LombScargle}) {
    ASSERT_TRUE(bands->LF && bands->LFPeak && bands->Total);
    EXPECT_NEAR(*bands->LF, 800.0, 40.0);
    EXPECT_NEAR(*bands->LFPeak, 0.1, 0.005);
    EXPECT_GT(*bands->LF / *bands->Total, 0.95);
  }
}

TEST(StandardIndices, DegenerateSeriesLeaveUndefinedValuesOut) {
  struct TCase {
    std::vector<double> Intervals;
    std::vector<std::string> Present, Absent;
  };
  const std::vector<TCase> cases = {
      {{}, {}, {"NN", "SDNN_STD", "LF_STD"}},
      {{800.0}, {"NN", "MEAN_NN", "HRV_TI"}, {"SDNN_STD", "RMSSD_STD", "LF_STD", "SAMPEN"}},
      {{800.0, 810.0, 790.0},
       {"SDNN_STD", "RMSSD_STD", "SD1", "SD2"},
       {"LF_STD", "LS_LF", "DFA_ALPHA1"}},
      // Equal intervals: no variability, so no ratios or logs; every template matches (SampEn 0).
      {std::vector<double>(600, 800.0),
       {"SDNN_STD", "TP_STD", "TINN", "SAMPEN"},
       {"LFHF_STD", "LN_LF", "SD2_SD1"}},
      {{800.0, std::nan(""), 810.0}, {}, {"NN", "SDNN_STD"}},
      {{800.0, -5.0, 810.0}, {}, {"NN", "SDNN_STD"}},
      // A series of millennia: no spectra (they would sample all of it) and no TINN (its
      // histogram would span billions of bins); the rest as usual.
      {{1e12, 1e12, 2e12, 1e12, 1e12},
       {"SDNN_STD", "HRV_TI", "DFA_ALPHA1"},
       {"LF_STD", "LS_LF", "TINN"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Intervals.size());
    const auto values =
        ParseList(FormatStandardList(CalcStandardIndices(std::span<const double>(c.Intervals))));
    for (const auto& [key, value] : values) {
      EXPECT_TRUE(std::isfinite(value)) << key;
    }
    for (const auto& key : c.Present) {
      EXPECT_TRUE(values.contains(key)) << key;
    }
    for (const auto& key : c.Absent) {
      EXPECT_FALSE(values.contains(key)) << key;
    }
  }
}

// Pairs of templates within R, counted over every pair: the definition, quadratic.
double NaiveSampleEntropy(const std::vector<double>& x, int m, double r) {
  const std::size_t count = x.size() - m;
  double a = 0.0, b = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = i + 1; j < count; ++j) {
      bool match = true;
      for (int k = 0; k < m && match; ++k) {
        match = std::abs(x[i + k] - x[j + k]) <= r;
      }
      if (match) {
        b += 1.0;
        a += std::abs(x[i + m] - x[j + m]) <= r ? 1.0 : 0.0;
      }
    }
  }
  return -std::log(a / b);
}

TEST(StandardIndices, FastSampleEntropyCountsLikeThePairwiseDefinition) {
  // Whole milliseconds and a whole tolerance, so many differences equal r exactly.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> step(-12, 12);
  std::vector<double> x;
  double value = 800.0;
  for (int i = 0; i < 2500; ++i) {
    value = std::clamp(value + step(random), 600.0, 1000.0);
    x.push_back(value);
  }
  // r = 0.2 makes cells so narrow that the slab grids would be too big: cell by cell.
  for (double r : {0.0, 0.2, 4.0, 10.0, 35.0}) {
    SCOPED_TRACE(r);
    const auto fast = standard::SampleEntropy(x, 2, r);
    ASSERT_TRUE(fast.has_value());
    EXPECT_DOUBLE_EQ(*fast, NaiveSampleEntropy(x, 2, r));
  }
  // One far outlier spreads the values beyond what cells of r / 2 can number: the count
  // falls back to wider cells compared pair by pair.
  x[1234] = 1.0e8;
  const auto spread = standard::SampleEntropy(x, 2, 10.0);
  ASSERT_TRUE(spread.has_value());
  EXPECT_DOUBLE_EQ(*spread, NaiveSampleEntropy(x, 2, 10.0));
}

}  // namespace
}  // namespace velmora
