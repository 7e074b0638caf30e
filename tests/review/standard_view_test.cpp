// What the "Standard indices" tab shows, without widgets, on a recording made from the
// reference ECG: the Poincaré ellipse, the DFA lines, the band colours and scale of the
// Welch spectrum, and the table with its dashes.

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/standard_indices.h"
#include "reference_recording.h"
#include "review/review_colors.h"
#include "review/review_document.h"
#include "review/standard_view.h"

namespace velmora {
namespace {

// The recording is made and its beats are loaded once for the whole suite. Each test calculates
// its own indices and view from the shared beats_, which therefore must stay unchanged.
class StandardViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    const QString prefix = dir_->path() + QStringLiteral("/Testblock0001/");
    QDir().mkpath(prefix);
    QString error;
    ASSERT_TRUE(
        test::WriteReferenceRecording(QStringLiteral(VELMORA_SHARED_DATA), prefix, 300, &error))
        << error.toStdString();
    ReviewDocument document;
    document.Load(prefix, false);
    // One excluded interval: the view must follow the kept intervals, not the file.
    document.SetExcluded(20, true);
    // The document ends with this function, so the tests get a list of their own, freed in
    // TearDownTestSuite().
    beats_ = new TRRList(document.Beats());
  }
  static void TearDownTestSuite() {
    delete beats_;
    delete dir_;
  }

  static QTemporaryDir* dir_;
  static TRRList* beats_;
};
QTemporaryDir* StandardViewTest::dir_ = nullptr;
TRRList* StandardViewTest::beats_ = nullptr;

TEST_F(StandardViewTest, PoincareEllipseSitsOnTheMeanAlongAndAcrossTheIdentityLine) {
  const TStandardView view(CalcStandardIndices(*beats_));
  const TStandardIndices& x = view.Indices();
  ASSERT_GT(x.N, 300);
  // Each pair joins an interval with the next one, so n intervals give n - 1 pairs.
  EXPECT_EQ(view.PoincarePoints().size(), x.Intervals.size() - 1);
  ASSERT_TRUE(view.Ellipse());
  const TPoincareEllipse& e = *view.Ellipse();
  EXPECT_DOUBLE_EQ(e.Centre.x(), *x.MeanNN);
  EXPECT_DOUBLE_EQ(e.Centre.y(), *x.MeanNN);
  // Half the square root of two is the sine and cosine of 45 degrees. It turns offsets from the
  // centre into distances along and across the identity line: (10, 10) becomes about 14.14 along
  // and 0 across.
  const double h = std::numbers::sqrt2 / 2;
  for (const QPointF& p : e.Outline) {
    const QPointF d = p - e.Centre;
    const double along = (d.x() + d.y()) * h;
    const double across = (d.y() - d.x()) * h;
    // The equation of an ellipse with the half axes SD2 along the line and SD1 across it. Every
    // outline point has to give 1.
    ASSERT_NEAR(std::pow(along / *x.SD2, 2) + std::pow(across / *x.SD1, 2), 1.0, 1e-9);
  }
  // SD2 axis on the identity line, SD1 axis across it, each 2 SD long through the centre.
  ASSERT_EQ(e.AxisSD2.size(), 2u);
  ASSERT_EQ(e.AxisSD1.size(), 2u);
  const QPointF d2 = e.AxisSD2[1] - e.AxisSD2[0];
  const QPointF d1 = e.AxisSD1[1] - e.AxisSD1[0];
  EXPECT_NEAR(d2.x(), d2.y(), 1e-9);
  EXPECT_NEAR(d1.x(), -d1.y(), 1e-9);
  // Each axis runs from one SD before the centre to one SD beyond it, hence twice the SD.
  EXPECT_NEAR(std::hypot(d2.x(), d2.y()), 2 * *x.SD2, 1e-9);
  EXPECT_NEAR(std::hypot(d1.x(), d1.y()), 2 * *x.SD1, 1e-9);
  EXPECT_NEAR((e.AxisSD1[0].x() + e.AxisSD1[1].x()) / 2, *x.MeanNN, 1e-9);

  // SD1 is the spread of the cloud across the identity line: the ellipse belongs to
  // the points drawn.
  const auto& pts = view.PoincarePoints();
  double mean = 0;
  for (const QPointF& p : pts) {
    mean += (p.y() - p.x()) * h;
  }
  // The mean is taken off and the sum divided by n - 1 below, so SD1 is checked as a sample
  // standard deviation and a drift in the intervals does not widen it. The tolerance is relative
  // to SD1.
  mean /= static_cast<double>(pts.size());
  double sum = 0;
  for (const QPointF& p : pts) {
    sum += std::pow((p.y() - p.x()) * h - mean, 2);
  }
  EXPECT_NEAR(std::sqrt(sum / static_cast<double>(pts.size() - 1)), *x.SD1, 1e-6 * *x.SD1);

  // The drawn cloud: whole milliseconds, each place once, every pair within half of one.
  const auto& cloud = view.PoincareCloud();
  // Merging equal places may only shrink the cloud. The lower bound catches a cloud that has been
  // thinned far too much.
  EXPECT_LE(cloud.size(), pts.size());
  EXPECT_GT(cloud.size(), pts.size() / 4);
  for (const QPointF& p : {pts.front(), pts[pts.size() / 2], pts.back()}) {
    // Rounding moves a coordinate by half a millisecond at most: the pair (812.4, 799.7) is drawn
    // at (812, 800). The first, middle and last pairs serve as samples.
    const bool near = std::any_of(cloud.begin(), cloud.end(), [&](const QPointF& c) {
      return std::abs(c.x() - p.x()) <= 0.5 && std::abs(c.y() - p.y()) <= 0.5;
    });
    EXPECT_TRUE(near) << p.x() << " " << p.y();
  }

  // Both axes show every point and the whole ellipse.
  for (const auto* set : {&pts, &e.Outline}) {
    // One low and one high limit serve both axes, so x and y are held against the same two values.
    for (const QPointF& p : *set) {
      ASSERT_GE(p.x(), view.PoincareLow());
      ASSERT_GE(p.y(), view.PoincareLow());
      ASSERT_LE(p.x(), view.PoincareHigh());
      ASSERT_LE(p.y(), view.PoincareHigh());
    }
  }
}

TEST_F(StandardViewTest, DfaLinesHaveTheAlphasAsSlopesOverTheirBoxSizes) {
  const TStandardView view(CalcStandardIndices(*beats_));
  const TStandardIndices& x = view.Indices();
  // The indices and fits are optional and must be known to exist before they are dereferenced
  // below.
  ASSERT_TRUE(x.DFAAlpha1 && x.DFAAlpha2);
  ASSERT_TRUE(view.Alpha1Fit() && view.Alpha2Fit());
  const TDfaFit& a1 = *view.Alpha1Fit();
  const TDfaFit& a2 = *view.Alpha2Fit();
  EXPECT_NEAR(a1.Slope, *x.DFAAlpha1, 1e-9);
  EXPECT_NEAR(a2.Slope, *x.DFAAlpha2, 1e-9);
  // The two ranges meet without sharing a box size: 12 belongs to the first line, 13 to the
  // second.
  EXPECT_EQ(a1.From, 4);
  EXPECT_EQ(a1.To, 12);
  EXPECT_EQ(a2.From, 13);
  EXPECT_EQ(a2.To, 64);
  // The plot is logarithmic to base 10, so box sizes 4 and 64 lie at about 0.602 and 1.806.
  EXPECT_NEAR(a1.Start.x(), std::log10(4.0), 1e-12);
  EXPECT_NEAR(a2.End.x(), std::log10(64.0), 1e-12);
  EXPECT_NEAR(a1.End.y() - a1.Start.y(), a1.Slope * (a1.End.x() - a1.Start.x()), 1e-12);
  // The line passes through the middle of its points (least squares).
  double residual = 0;
  for (const QPointF& p : view.DfaPoints()) {
    // The small margin keeps the end boxes 4 and 12 from being lost to rounding. Box 13 at about
    // 1.114 is still clearly beyond 12 at about 1.079.
    if (p.x() >= a1.Start.x() - 1e-12 && p.x() <= a1.End.x() + 1e-12) {
      residual += p.y() - (a1.Intercept + a1.Slope * p.x());
    }
  }
  // The residuals of a least-squares line with an intercept add up to zero. Any other choice of
  // points or line would leave a remainder.
  EXPECT_NEAR(residual, 0, 1e-9);
  EXPECT_EQ(view.DfaPoints().size(), x.Dfa.BoxSize.size());
}

TEST(StandardViewFit, ExactPowerLawsAndTooFewPoints) {
  TDfaCurve curve;
  for (int n = 4; n <= 64; ++n) {
    curve.BoxSize.push_back(n);
    // In logarithms 3 * n^1.2 is a straight line with slope 1.2 and intercept log10(3), about
    // 0.477. The factor 12^0.4 makes the second law meet the first at n = 12, since 12^0.4 *
    // 12^0.8 = 12^1.2.
    curve.Fluctuation.push_back(n <= 12 ? 3 * std::pow(n, 1.2)
                                        : 3 * std::pow(12, 0.4) * std::pow(n, 0.8));
  }
  EXPECT_NEAR(FitDfa(curve, 4, 12)->Slope, 1.2, 1e-12);
  EXPECT_NEAR(FitDfa(curve, 4, 12)->Intercept, std::log10(3.0), 1e-12);
  EXPECT_NEAR(FitDfa(curve, 13, 64)->Slope, 0.8, 1e-12);
  // The legend follows the locale it is given: a decimal comma in Russian, with three decimals.
  EXPECT_EQ(FitLegend(QStringLiteral("α2"), *FitDfa(curve, 13, 64), QLocale(QLocale::Russian)),
            QStringLiteral("α2 = 0,800 (n 13–64)"));
  // The curve ends at 64, so this range holds no point and there is no fit.
  EXPECT_FALSE(FitDfa(curve, 70, 90));
  curve.Fluctuation[1] = 0;  // n = 5: no logarithm, left out
  // With n = 5 left out, only n = 4 remains, and one point does not determine a line.
  EXPECT_EQ(FitDfa(curve, 4, 5), std::nullopt);
}

TEST_F(StandardViewTest, WelchUpToHalfAHertzInTheSpectrumTabsBandColours) {
  const TStandardView view(CalcStandardIndices(*beats_));
  ASSERT_FALSE(view.Welch().empty());
  double lfhfMax = 0;
  for (const TBandedDensity& p : view.Welch()) {
    ASSERT_LE(p.Frequency, kStandardSpectrumTop);
    // Everything between 0 and 0.04 Hz must share one colour, so any frequency inside the band,
    // here 0.02, can supply the expected value. The point at 0 Hz is not checked for colour.
    if (p.Frequency > 0 && p.Frequency < 0.04) {
      EXPECT_EQ(p.Color, SpectrumBandColor(0.02)) << p.Frequency;
    } else if (p.Frequency >= 0.04 && p.Frequency < 0.4) {
      EXPECT_EQ(p.Color, SpectrumBandColor(p.Frequency));
      // Only densities from 0.04 up to 0.4 Hz count here. The scale has to hold their peak, while
      // nothing is demanded of it for the lower frequencies.
      lfhfMax = std::max(lfhfMax, p.Density);
    }
  }
  // Guards against a spectrum that keeps below the upper limit merely by stopping early.
  EXPECT_GT(view.Welch().back().Frequency, 0.49);
  EXPECT_GE(view.DensityTop(), lfhfMax);
  EXPECT_FALSE(view.LombScargle().empty());
}

TEST(StandardViewRows, ThreeSectionsUnitsAndDashesForWhatIsUndefined) {
  // Four intervals: time-domain values exist, the spectrum, DFA and entropy do not.
  const std::vector<double> intervals = {800, 820, 790, 810};
  const TStandardView view(CalcStandardIndices(std::span<const double>(intervals)));
  const std::vector<TStandardRow> rows = view.Rows(QLocale(QLocale::Russian));
  int headings = 0;
  // Name and unit must both match, so a right name with a wrong unit counts as missing. The
  // pointer leads into `rows` and is null when nothing matches, which is why each value check
  // follows an ASSERT_TRUE.
  auto find = [&](const QString& name, const QString& unit) -> const TStandardRow* {
    for (const TStandardRow& row : rows) {
      if (row.Name == name && row.Unit == unit) {
        return &row;
      }
    }
    return nullptr;
  };
  for (const TStandardRow& row : rows) {
    headings += row.Heading ? 1 : 0;
  }
  EXPECT_EQ(headings, 3);
  ASSERT_TRUE(find(QStringLiteral("Mean NN"), QStringLiteral("мс")));
  // (800 + 820 + 790 + 810) / 4 = 805, shown with one decimal and the Russian comma.
  EXPECT_EQ(find(QStringLiteral("Mean NN"), QStringLiteral("мс"))->Value, QStringLiteral("805,0"));
  ASSERT_TRUE(find(QStringLiteral("DFA α1"), QString()));
  EXPECT_EQ(find(QStringLiteral("DFA α1"), QString())->Value, QStringLiteral("—"));
  ASSERT_TRUE(find(QStringLiteral("pNN50"), QStringLiteral("%")));
  ASSERT_TRUE(find(QStringLiteral("LF/HF"), QString()));
  EXPECT_EQ(find(QStringLiteral("LF/HF"), QString())->Value, QStringLiteral("—"));
  ASSERT_TRUE(find(QStringLiteral("NN50"), QString()));
  // The differences are 20, 30 and 20 ms, none above 50. A count of zero is a defined result and
  // must not turn into a dash.
  EXPECT_EQ(find(QStringLiteral("NN50"), QString())->Value, QStringLiteral("0"));
  EXPECT_FALSE(view.Alpha1Fit());
  // The limits lie beyond the smallest and largest interval, so no point sits on the edge of the
  // chart.
  EXPECT_LT(view.PoincareLow(), 790);
  EXPECT_GT(view.PoincareHigh(), 820);
}

}  // namespace
}  // namespace velmora
