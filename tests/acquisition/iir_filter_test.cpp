// The Butterworth design and the per-sample filter against scipy.signal.butter
// (fixtures/iir/make_fixtures.py writes the expected values).

#include "acquisition/iir_filter.h"
#include "acquisition/butterworth.h"
#include "fixture_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace velmora {
namespace {

using test::FixtureLine;
using test::IirFixture;
using test::ReadFixtureLines;

// Any name other than the first three gives Bandstop, so a misspelt fixture keyword shows up as a
// mismatch, not as a read error.
FilterResponse ResponseNamed(const std::string& name) {
  if (name == "lowpass")
    return FilterResponse::Lowpass;
  if (name == "highpass")
    return FilterResponse::Highpass;
  if (name == "bandpass")
    return FilterResponse::Bandpass;
  return FilterResponse::Bandstop;
}

// The entries of freq (Hz) and db (magnitude in dB) belong together by index.
struct ReferenceDesign {
  std::string name;
  ButterworthSettings settings;
  std::vector<double> b, a, freq, db;
};

// A "design" line opens an entry and the lines after it fill that entry until the next one. A file
// that cannot be opened yields an empty map, which the callers have to catch.
std::map<std::string, ReferenceDesign> ReadDesigns() {
  std::map<std::string, ReferenceDesign> designs;
  ReferenceDesign* current = nullptr;
  for (const FixtureLine& line : ReadFixtureLines(IirFixture("designs.txt"))) {
    if (line.key == "design") {
      // Skips the name and the response word, which std::stod would throw on. What remains is
      // order, sample rate and two corners; the settings take the sample rate before the order.
      const std::vector<double> n = line.Numbers(2);
      ReferenceDesign& d = designs[line.words[0]];
      d.name = line.words[0];
      d.settings = {n[1], static_cast<int>(n[0]), ResponseNamed(line.words[1]), n[2], n[3]};
      // Stays valid while further designs are inserted, since std::map does not move its elements.
      current = &d;
    } else if (current && line.key == "b") {
      current->b = line.Numbers();
    } else if (current && line.key == "a") {
      current->a = line.Numbers();
    } else if (current && line.key == "freq") {
      current->freq = line.Numbers();
    } else if (current && line.key == "db") {
      current->db = line.Numbers();
    }
  }
  return designs;
}

double MaxAbs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v)
    m = std::max(m, std::abs(x));
  return m;
}

TEST(Butterworth, PolynomialsAndResponsesMatchScipy) {
  const auto designs = ReadDesigns();
  // Without this check an empty map would skip the loop and the test would pass with nothing
  // compared.
  ASSERT_GE(designs.size(), 30u) << "fixture missing or unreadable";
  for (const auto& [name, ref] : designs) {
    SCOPED_TRACE(name);
    const std::optional<SectionCascade> cascade = DesignButterworth(ref.settings);
    ASSERT_TRUE(cascade);
    const bool band = ref.settings.response == FilterResponse::Bandpass ||
                      ref.settings.response == FilterResponse::Bandstop;
    // The band transforms turn each lowpass pole into two, so a bandstop of order 8 gives a
    // cascade of order 16.
    EXPECT_EQ(cascade->order, band ? 2 * ref.settings.order : ref.settings.order);

    // Compares the multiplied-out polynomials because the same filter can be split into sections
    // in more than one way.
    const TransferPolynomials poly = ExpandSections(*cascade);
    ASSERT_EQ(poly.b.size(), ref.b.size());
    ASSERT_EQ(poly.a.size(), ref.a.size());
    // Scaled by the largest coefficient of each polynomial, so coefficients that are zero or
    // nearly so need not match to a relative precision.
    const double btol = 1e-9 * MaxAbs(ref.b), atol = 1e-9 * MaxAbs(ref.a);
    for (size_t i = 0; i < ref.b.size(); ++i) {
      EXPECT_NEAR(poly.b[i], ref.b[i], btol) << "b[" << i << "]";
      EXPECT_NEAR(poly.a[i], ref.a[i], atol) << "a[" << i << "]";
    }

    for (size_t i = 0; i < ref.freq.size(); ++i) {
      const double mag =
          std::abs(FrequencyResponse(*cascade, ref.freq[i], ref.settings.sampleRate));
      // -200 dB is a magnitude of 1e-10. At a true zero the logarithm runs to minus infinity or to
      // rounding noise, so only smallness is checked there.
      if (ref.db[i] < -200) {  // an exact zero of the response
        EXPECT_LT(mag, 1e-9) << ref.freq[i] << " Hz";
      } else {
        // The tolerance widens with attenuation: at -100 dB it is 1e-6 + 1e-5 = 1.1e-5 dB.
        EXPECT_NEAR(20 * std::log10(mag), ref.db[i], 1e-6 + 1e-7 * std::abs(ref.db[i]))
            << ref.freq[i] << " Hz";
      }
    }
  }
}

// One "input" line serves all "output" lines, each of which starts with the name of its design in
// designs.txt. A new filter per output means every run starts without history.
TEST(IirFilter, FilteredSignalsMatchScipy) {
  const auto designs = ReadDesigns();
  const auto lines = ReadFixtureLines(IirFixture("filtered.txt"));
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(lines[0].key, "input");
  const std::vector<double> input = lines[0].Numbers();
  int compared = 0;
  for (const FixtureLine& line : lines) {
    if (line.key != "output")
      continue;
    SCOPED_TRACE(line.words[0]);
    const std::vector<double> expected = line.Numbers(1);
    ASSERT_EQ(expected.size(), input.size());
    IirFilter filter;
    ASSERT_TRUE(filter.Design(designs.at(line.words[0]).settings));
    // The floor of 1.0 keeps the tolerance at 1e-9 or more when the expected output is tiny; a
    // peak of 1000 allows 1e-6.
    const double tol = 1e-9 * std::max(1.0, MaxAbs(expected));
    for (size_t i = 0; i < input.size(); ++i) {
      ASSERT_NEAR(filter.Filter(input[i]), expected[i], tol) << "sample " << i;
    }
    ++compared;
  }
  EXPECT_GE(compared, 5);
}

// A zero sample after Reset would let any leftover state through as a nonzero output. The replay
// must then repeat the first run bit for bit, which also shows that the coefficients survive
// Reset.
TEST(IirFilter, ResetClearsTheWholeHistory) {
  IirFilter filter;
  ASSERT_TRUE(filter.Design({500, 8, FilterResponse::Bandstop, 45, 55}));
  std::vector<double> fresh;
  for (int i = 0; i < 200; ++i)
    fresh.push_back(filter.Filter(std::sin(i * 0.3) * 1000 + 200));
  filter.Reset();
  EXPECT_EQ(filter.Filter(0.0), 0.0);  // exactly, not merely small
  filter.Reset();
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(filter.Filter(std::sin(i * 0.3) * 1000 + 200), fresh[i]) << i;
  }
}

TEST(IirFilter, WithoutDesignPassesThrough) {
  IirFilter filter;
  EXPECT_EQ(filter.Filter(123.25), 123.25);
  EXPECT_EQ(filter.Coefficients().count, 0);
}

// Orders 0 and 9 lie just outside the range, as 1 and 8 are designed in these tests. Corners must
// lie strictly between 0 and half the sample rate, so 250 at 500 is refused.
TEST(Butterworth, RefusesSettingsItCannotDesign) {
  const double nan = std::nan("");
  struct Case {
    const char* what;
    ButterworthSettings settings;
  } cases[] = {
      {"order 0", {500, 0, FilterResponse::Lowpass, 35, 0}},
      {"order 9", {500, 9, FilterResponse::Lowpass, 35, 0}},
      {"no sample rate", {0, 2, FilterResponse::Lowpass, 35, 0}},
      {"sample rate not a number", {nan, 2, FilterResponse::Lowpass, 35, 0}},
      {"corner at 0", {500, 2, FilterResponse::Highpass, 0, 0}},
      {"corner at half the rate", {500, 2, FilterResponse::Lowpass, 250, 0}},
      {"corner above half the rate", {500, 2, FilterResponse::Lowpass, 300, 0}},
      {"corner not a number", {500, 2, FilterResponse::Lowpass, nan, 0}},
      {"band edges reversed", {500, 2, FilterResponse::Bandstop, 56, 44}},
      {"band of no width", {500, 2, FilterResponse::Bandpass, 50, 50}},
      {"upper edge at half the rate", {500, 2, FilterResponse::Bandstop, 200, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The error text, DesignButterworth and IirFilter::Design must agree on every refusal.
    EXPECT_FALSE(ButterworthSettingsError(c.settings).empty());
    EXPECT_FALSE(DesignButterworth(c.settings));
    // A refused design leaves the filter as it was.
    IirFilter filter;
    // A valid first-order design goes in first, so that there are coefficients and settings a
    // refused call could overwrite.
    ASSERT_TRUE(filter.Design({500, 1, FilterResponse::Lowpass, 10, 0}));
    const SectionCascade before = filter.Coefficients();
    EXPECT_FALSE(filter.Design(c.settings));
    EXPECT_EQ(filter.Coefficients().count, before.count);
    EXPECT_EQ(filter.Coefficients().sections[0].b0, before.sections[0].b0);
    EXPECT_EQ(filter.Settings().order, 1);
  }
}

}  // namespace
}  // namespace velmora
