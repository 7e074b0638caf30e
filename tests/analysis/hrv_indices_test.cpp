// HRV result list: number format, interval series, statistical and histogram indices,
// spectral bands and the shortened lists.

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysis/hrv_indices.h"
#include "analysis/hrv_result.h"
#include "analysis/index_format.h"
#include "analysis/result_list.h"

namespace velmora {
namespace {

// Beats at the cumulative sums of the intervals, the first at 0; the beats whose
// 0-based numbers are in `bad` are flagged.
TRRList Beats(const std::vector<double>& intervals, const std::set<std::size_t>& bad = {}) {
  TRRList beats;
  double time = 0.0;
  beats.push_back(TRRData{});
  for (double interval : intervals) {
    time += interval;
    TRRData beat;
    beat.Rtime = static_cast<float>(time);
    beats.push_back(beat);
  }
  for (std::size_t i : bad) {
    beats.at(i).IsBad = true;
  }
  return beats;
}

std::string Calc(const TRRList& beats) {
  std::string result = "stale text";
  CalcHRVIndices(beats, result);
  return result;
}

std::string Value(const std::string& result, const std::string& key) {
  return ResultValue(result, key).value_or("<absent>");
}

// Every line in the result's order except the spectral lines.
std::vector<std::string> ScalarKeysOf(const std::string& result) {
  std::vector<std::string> keys;
  for (const auto& line : SplitResultList(result)) {
    if (!IsSpectralLineKey(line.Key)) {
      keys.push_back(line.Key);
    }
  }
  return keys;
}

TEST(FormatIndexValue, WritesOneOrThreeDecimalsWithPointAndTiesAwayFromZero) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {812.3456f, "812.3"},
      {1.0f, "1.000"},
      {0.04567f, "0.046"},
      {0.0f, "0.000"},
      {72.0f, "72.0"},
      {1.26f, "1.3"},
      {1.0001f, "1.0"},
      {0.9999f, "1.000"},
      {60606.06f, "60606.1"},
      {1.25f, "1.3"},
      {6.25f, "6.3"},
      {0.0625f, "0.063"},
      {-2.5f, "-2.500"},
      {-0.0001f, "0.000"},
      {1.0e9f, "1000000000.0"},
      {std::numeric_limits<float>::quiet_NaN(), "NAN"},
      {std::numeric_limits<float>::infinity(), "INF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatIndexValue(c.value), c.text) << c.value;
  }
  // A decimal comma in the process locale must not leak into stored numbers.
  if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    EXPECT_EQ(FormatIndexValue(812.3456f), "812.3");
    EXPECT_EQ(FormatIndexValue(0.5f), "0.500");
    std::setlocale(LC_NUMERIC, "C");
  }
}

TEST(CalcHRVIndices, FiveEqualIntervalsGiveTheCompleteListEndingAfterTP) {
  std::string expected =
      "N=5\nMean=800.0\nStdDev=0.000\nPulse=75.0\nRMax=800.0\nRMin=800.0\nX=1.000\nCV=0.000\n"
      "RMax/Rmin=1.000\n";
  for (int bin = 1; bin <= 28; ++bin) {
    expected += "H" + std::to_string(bin) + (bin == 11 ? "=5.0\n" : "=0.000\n");
  }
  expected +=
      "Moda=825.0\nAModa=100.0\nIN=60606.1\nRMSSD=0.000\nPAPR=121.2\nIVR=100000.0\nVPR=1212.1\n"
      "FF0=0.000\nFA0=0.000\nFF1=0.250\nFA1=0.000\nHF=0.000\nLF=0.000\nVLF=0.000\nTP=0.000\n";
  std::string crlf;
  for (char c : expected) {
    crlf += c == '\n' ? "\r\n" : std::string(1, c);
  }
  EXPECT_EQ(Calc(Beats({800, 800, 800, 800, 800})), crlf);
}

// Past 2^24 ms (4.66 hours) a 32-bit beat time loses whole milliseconds; a 22-hour
// constant series must still show no variability, as a short one does.
TEST(CalcHRVIndices, LongConstantSeriesShowsNoVariability) {
  const std::string short_result = Calc(Beats({801, 801, 801, 801, 801}));
  TRRList beats(100001);
  for (std::size_t i = 0; i < beats.size(); ++i) {
    beats[i].Rtime = 801.0 * static_cast<double>(i);
  }
  const std::string result = Calc(beats);
  EXPECT_EQ(Value(result, "N"), "100000");
  for (const char* key : {"RMSSD", "X", "IN", "RMax", "RMin", "Moda", "AModa"}) {
    EXPECT_EQ(Value(result, key), Value(short_result, key)) << key;
  }
  EXPECT_EQ(Value(result, "RMSSD"), "0.000");
  EXPECT_EQ(Value(result, "X"), "1.000");
  EXPECT_EQ(Value(result, "IN"), "60606.1");
}

TEST(CalcHRVIndices, PreparesTheSeriesFromFlagsAndArtefactsWithNeighbours) {
  const struct {
    const char* name;
    std::vector<double> intervals;
    std::set<std::size_t> bad;
    const char* n;  // "N" of the result, or "" for the error line
    const char* mean;
  } cases[] = {
      {"no beats", {}, {}, "", ""},
      {"three beats", {800, 900}, {}, "", ""},
      {"just three intervals", {800, 900, 1000}, {}, "3", "900.0"},
      {"bad beat drops only its own interval", {800, 900, 1000, 1100, 1200}, {1}, "4", "1025.0"},
      {"bad last beat has no interval", {800, 900, 1000}, {3}, "3", "900.0"},
      {"flagged artefact never reaches the scan",
       {1000, 1000, 250, 1000, 1000},
       {2},
       "4",
       "1000.0"},
      {"successor of an artefact goes unexamined", {1000, 200, 2000, 1000, 1000}, {}, "", ""},
      {"scan resumes after the successor",
       {900, 1000, 200, 2000, 1100, 1200, 1300},
       {},
       "4",
       "1125.0"},
      {"artefact at the start", {200, 1000, 900, 800, 700}, {}, "3", "800.0"},
      {"artefact at the end", {700, 800, 900, 1000, 2000}, {}, "3", "800.0"},
      {"limits 300 and 1700 pass", {300, 1700, 1000}, {}, "3", "1000.0"},
      {"just outside the limits", {1000, 299.5, 1000, 1000, 1000, 1000, 1700.5, 1000}, {}, "", ""},
      {"flags close the gap before the scan", {1000, 2500, 800, 900, 1000}, {1}, "4", "925.0"},
  };
  for (const auto& c : cases) {
    const std::string result = Calc(Beats(c.intervals, c.bad));
    if (*c.n == '\0') {
      EXPECT_EQ(result, kHRVSmallSampleError) << c.name;
    } else {
      EXPECT_EQ(Value(result, "N"), c.n) << c.name;
      EXPECT_EQ(Value(result, "Mean"), c.mean) << c.name;
    }
  }
}

TEST(CalcHRVIndices, ErrorLineIsTheWholeResult) {
  EXPECT_EQ(Calc({}), "Error=Маленькая выборка");
  EXPECT_EQ(Calc(Beats({})), kHRVSmallSampleError);  // a single beat
  EXPECT_EQ(Calc(Beats({800, 900})), kHRVSmallSampleError);
}

TEST(CalcHRVIndices, NonFiniteBeatTimesCountAsArtefacts) {
  TRRList beats = Beats(std::vector<double>(10, 800.0));
  beats[5].Rtime = std::numeric_limits<float>::quiet_NaN();
  const std::string result = Calc(beats);
  // Intervals 4 and 5 are NaN: 3, 4 and 5 go, the scan goes on at 6.
  EXPECT_EQ(Value(result, "N"), "7");
  EXPECT_EQ(result.find("NAN"), std::string::npos);
}

TEST(CalcHRVIndices, StatisticalAndHistogramIndices) {
  const std::string result = Calc(Beats({800, 850, 900, 950, 1000}));
  const struct {
    const char* key;
    const char* value;
  } expected[] = {
      {"Mean", "900.0"}, {"StdDev", "70.7"}, {"Pulse", "67.0"}, {"RMax", "1000.0"},
      {"RMin", "800.0"}, {"X", "200.0"},     {"CV", "7.9"},     {"RMax/Rmin", "1.3"},
      {"H10", "0.000"},  {"H11", "1.000"},   {"H15", "1.000"},  {"H16", "0.000"},
      {"Moda", "825.0"}, {"AModa", "20.0"},  {"IN", "60.6"},    {"RMSSD", "50.0"},
      {"PAPR", "24.2"},  {"IVR", "100.0"},   {"VPR", "6.1"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(Value(result, e.key), e.value) << e.key;
  }
  // 60000 / 960 = 62.5: the half goes to the even neighbour.
  EXPECT_EQ(Value(Calc(Beats({960, 960, 960})), "Pulse"), "62.0");
}

TEST(CalcHRVIndices, HistogramBinsAndModeTies) {
  const struct {
    std::vector<double> intervals;
    std::vector<std::pair<const char*, const char*>> values;
  } cases[] = {
      // 1700 counts in the last bin; 349.75 is truncated into the first.
      {{300, 349.75, 350, 1699.75, 1700},
       {{"H1", "2.0"}, {"H2", "1.000"}, {"H28", "2.0"}, {"Moda", "325.0"}, {"AModa", "40.0"}}},
      // Equal highest counts: the lower bin is the mode.
      {{1000, 1010, 950, 960, 700},
       {{"H14", "2.0"}, {"H15", "2.0"}, {"Moda", "975.0"}, {"AModa", "40.0"}}},
  };
  for (const auto& c : cases) {
    const std::string result = Calc(Beats(c.intervals));
    for (const auto& [key, value] : c.values) {
      EXPECT_EQ(Value(result, key), value) << key;
    }
  }
}

TEST(CalcHRVIndices, TrimsOnePercentRoundedHalfToEven) {
  const struct {
    int n;
    int k;
  } cases[] = {{50, 0}, {51, 1}, {150, 2}, {250, 2}, {350, 4}, {1049, 10}};
  for (const auto& c : cases) {
    // Distinct intervals 600, 601, ... in a scrambled order.
    std::vector<double> intervals;
    for (int i = 0; i < c.n; ++i) {
      intervals.push_back(600 + (i * 37) % c.n);
    }
    ASSERT_NE(c.n % 37, 0) << "the scramble needs n prime to 37";
    const std::string result = Calc(Beats(intervals));
    EXPECT_EQ(Value(result, "RMin"), FormatIndexValue(static_cast<float>(600 + c.k))) << c.n;
    EXPECT_EQ(Value(result, "RMax"), FormatIndexValue(static_cast<float>(600 + c.n - 1 - c.k)))
        << c.n;
  }
}

// Integer intervals of mean exactly `mean` with a cosine of `amplitude` ms at spectral
// line `line`: the Hann window spreads its power over lines line-1, line, line+1 as 1:4:1.
std::vector<double> CosineSeries(int n, int line, double amplitude, double mean) {
  std::vector<double> intervals;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    intervals.push_back(mean +
                        std::round(amplitude * std::cos(2 * std::numbers::pi * line * i / n)));
    sum += intervals.back();
  }
  intervals.back() += mean * n - sum;
  return intervals;
}

double Number(const std::string& result, const std::string& key) {
  return std::stod(Value(result, key));
}

TEST(CalcHRVIndices, BandMembershipFollowsTheFloatLineFrequencies) {
  // N = 300, Mean = 1000 ms: line 12 lies just below 0.04 Hz, line 45 just above 0.15,
  // line 120 just above 0.4.
  const std::string vlf_edge = Calc(Beats(CosineSeries(300, 12, 100, 1000)));
  EXPECT_EQ(Value(vlf_edge, "Mean"), "1000.0");
  EXPECT_EQ(Value(vlf_edge, "FF1"), "0.003");
  EXPECT_EQ(Value(vlf_edge, "FF12"), "0.040");
  EXPECT_NE(Value(vlf_edge, "FA149"), "<absent>");
  EXPECT_EQ(Value(vlf_edge, "FA150"), "<absent>");
  EXPECT_NEAR(Number(vlf_edge, "VLF") / Number(vlf_edge, "LF"), 5.0, 0.1);  // lines 11, 12 | 13

  const std::string hf_edge = Calc(Beats(CosineSeries(300, 45, 100, 1000)));
  EXPECT_NEAR(Number(hf_edge, "HF") / Number(hf_edge, "LF"), 5.0, 0.1);  // lines 44 | 45, 46

  const std::string above = Calc(Beats(CosineSeries(300, 120, 100, 1000)));
  const double lines = Number(above, "FA119") + Number(above, "FA120") + Number(above, "FA121");
  EXPECT_NEAR(Number(above, "HF") / lines, 1.0 / 6.0, 0.01);  // only line 119 is HF
  EXPECT_NEAR(Number(above, "TP"), Number(above, "HF"), 0.2);

  // Line 1 (0.0033 Hz) is VLF, line 0 in no band.
  const std::string slow = Calc(Beats(CosineSeries(300, 1, 100, 1000)));
  EXPECT_NEAR(Number(slow, "VLF"), Number(slow, "FA1") + Number(slow, "FA2"), 0.2);
}

TEST(CalcHRVIndices, ShortenedAndGuardedSpectralTails) {
  // N = 3: one line at 0 Hz in no band, so the list ends after TP.
  const std::string three = Calc(Beats({800, 900, 1000}));
  const auto lines = SplitResultList(three);
  ASSERT_GE(lines.size(), 6u);
  const std::vector<std::string> tail = {"FF0=0.000", "FA0=" + lines[lines.size() - 5].Value,
                                         "HF=0.000",  "LF=0.000",
                                         "VLF=0.000", "TP=0.000"};
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const auto& line = lines[lines.size() - tail.size() + i];
    EXPECT_EQ(line.Key + "=" + line.Value, tail[i]);
  }
  EXPECT_TRUE(three.ends_with("TP=0.000\r\n"));

  const struct {
    const char* name;
    std::vector<double> intervals;
    std::vector<std::pair<const char*, const char*>> values;
  } cases[] = {
      // N = 4, Mean = 1000: line 1 is 0.25 Hz, so all power is HF and VLF is 0.
      {"no VLF", {900, 1100, 900, 1100}, {{"IC", "1.000"}, {"%HFnu", "100.0"}, {"LF/HF", "0.000"}}},
      // N = 5, Mean = 1500: line 1 is 0.133 Hz, so HF is 0 while TP is not.
      {"no HF",
       {1400, 1600, 1400, 1600, 1500},
       {{"HF", "0.000"},
        {"LF/HF", "0.000"},
        {"%LFnu", "100.0"},
        {"%LF", "100.0"},
        {"IC", "1.000"}}},
  };
  for (const auto& c : cases) {
    const std::string result = Calc(Beats(c.intervals));
    for (const auto& [key, value] : c.values) {
      EXPECT_EQ(Value(result, key), value) << c.name << " " << key;
    }
  }

  // A slow cosine at line 1 of N = 60 (Mean 1000): lines 1 and 2 are VLF and hold all
  // the power, so TP equals VLF and the normalised powers are 0.
  std::vector<double> slow;
  for (int i = 0; i < 30; ++i) {
    slow.push_back(std::round(400 * std::cos(2 * std::numbers::pi * i / 60) * 64) / 64);
  }
  for (int i = 0; i < 30; ++i) {
    slow.push_back(-slow[static_cast<std::size_t>(i)]);
  }
  for (auto& v : slow) {
    v += 1000;
  }
  const std::string only_vlf = Calc(Beats(slow));
  EXPECT_EQ(Value(only_vlf, "TP"), Value(only_vlf, "VLF"));
  EXPECT_EQ(Value(only_vlf, "%HFnu"), "0.000");
  EXPECT_EQ(Value(only_vlf, "%LFnu"), "0.000");
  EXPECT_EQ(Value(only_vlf, "%VLF"), "100.0");
}

TEST(CalcHRVIndices, RandomRecordingsKeepTheLayoutAndFiniteValues) {
  std::mt19937 random(20261216);
  const auto& all_keys = HRVScalarKeys();
  const std::vector<std::string> up_to_tp(all_keys.begin(), all_keys.end() - 7);
  for (int round = 0; round < 300; ++round) {
    const int count = std::uniform_int_distribution<int>(0, 80)(random);
    const double base = std::uniform_real_distribution<double>(350, 1650)(random);
    std::vector<double> intervals;
    std::set<std::size_t> bad;
    for (int i = 0; i < count; ++i) {
      const double spread = std::uniform_real_distribution<double>(-1, 1)(random);
      intervals.push_back(i % 17 == 5 ? base * 3 : base + 100 * spread);
      if (std::uniform_int_distribution<int>(0, 20)(random) == 0) {
        bad.insert(static_cast<std::size_t>(i));
      }
    }
    const std::string result = Calc(Beats(intervals, bad));
    if (result == kHRVSmallSampleError) {
      continue;
    }
    const auto keys = ScalarKeysOf(result);
    EXPECT_TRUE(keys == all_keys || keys == up_to_tp) << result;
    const auto lines = SplitResultList(result);
    const int n = std::stoi(lines.front().Value);
    int spectral = 0;
    for (const auto& line : lines) {
      if (IsSpectralLineKey(line.Key)) {
        // FF0, FA0, FF1, ... in strict alternation.
        const std::string want = (spectral % 2 ? "FA" : "FF") + std::to_string(spectral / 2);
        EXPECT_EQ(line.Key, want);
        ++spectral;
      }
      if (line.Key != "N") {
        const double value = std::stod(line.Value);
        EXPECT_TRUE(std::isfinite(value)) << line.Key << "=" << line.Value;
      }
    }
    EXPECT_EQ(spectral, 2 * (n / 2));
  }
}

// The values the program reads are the list's numbers: ListedIndexValue gives what reading
// the written text back gives, so a grade never disagrees with a printed value.
TEST(HRVResult, ListedValuesAreTheWrittenNumbersReadBack) {
  std::mt19937 random(20261218);
  std::vector<float> values = {0.0f,
                               1.0f,
                               1.0001f,
                               0.9999f,
                               0.0005f,
                               0.0015f,
                               149.95f,
                               149.949f,
                               1.05f,
                               6.25f,
                               -2.5f,
                               -0.0001f,
                               1.0e9f,
                               1.0e15f,
                               3.0e38f,
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};
  for (int i = 0; i < 20000; ++i) {
    const double exponent = std::uniform_real_distribution<double>(-4, 6)(random);
    values.push_back(static_cast<float>(std::pow(10.0, exponent)));
  }
  for (float value : values) {
    const std::string text = FormatIndexValue(value);
    double read = 0;
    ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), read).ec, std::errc())
        << text;
    ASSERT_EQ(ListedIndexValue(value), read) << value << " written " << text;
  }
  EXPECT_TRUE(std::isnan(ListedIndexValue(std::numeric_limits<float>::quiet_NaN())));
}

// The typed result and its text agree: every index by key, listed as its text reads, and
// the list read back gives the numbers it states.
TEST(HRVResult, ValuesAndTheirListAgree) {
  std::mt19937 random(20261219);
  for (int round = 0; round < 100; ++round) {
    const int count = std::uniform_int_distribution<int>(0, 120)(random);
    const double base = std::uniform_real_distribution<double>(350, 1650)(random);
    std::vector<double> intervals;
    for (int i = 0; i < count; ++i) {
      intervals.push_back(base + 120 * std::uniform_real_distribution<double>(-1, 1)(random));
    }
    const TRRList beats = Beats(intervals);
    const THRVResult result = CalcHRVResult(beats);
    const std::string list = FormatHRVResult(result);
    EXPECT_EQ(list, Calc(beats));
    EXPECT_EQ(result.TooShort, list == kHRVSmallSampleError);
    // Read back, the list gives its own numbers (not always the computed floats: a value a
    // little above 1 is written "1.0" and reads as 1, which writes "1.000").
    const THRVResult read = ParseHRVResult(list);
    EXPECT_EQ(read.TooShort, result.TooShort);
    for (const std::string& key : HRVScalarKeys()) {
      const std::optional<std::string> text = ResultValue(list, key);
      const std::optional<float> value = HRVValue(result, key);
      ASSERT_EQ(value.has_value(), text.has_value()) << key;
      if (const auto index = HRVIndexOfKey(key); index && text) {
        EXPECT_EQ(HRVValueText(result, *index), *text) << key;
        EXPECT_EQ(*result.Listed(*index), std::stod(*text)) << key;
        EXPECT_EQ(*read.Listed(*index), std::stod(*text)) << key;
      }
    }
    std::string lines;
    for (const TResultLine& line : HRVResultLines(result)) {
      lines += line.Key + "=" + line.Value + "\r\n";
    }
    EXPECT_EQ(lines, result.TooShort ? std::string(kHRVSmallSampleError) + "\r\n" : list);
  }
}

}  // namespace
}  // namespace velmora
