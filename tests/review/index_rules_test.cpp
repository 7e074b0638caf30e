// The index tab's rules: the health index, the bar geometry with the piecewise stress
// scale, the grades of the texts, and the ECG window's zoom and scroll.

#include <gtest/gtest.h>

#include <cmath>

#include "review/bar_geometry.h"
#include "review/ecg_viewport.h"
#include "review/health_index.h"
#include "review/index_texts.h"

namespace velmora {
namespace {

// A score is five times the sum of four part scores: 22.0, pulse 65, TP 2000 and IN 80 give 5 * (5
// + 5 + 5 + 5) = 100. A negative result is no score but a code for the input that cannot be used.
TEST(HealthIndex, TableOfCases) {
  struct Case {
    const char* name;
    std::optional<TParticipantBody> body;
    std::optional<double> pulse, tp, in;
    int expected;
  };
  const TParticipantBody man{165, 60, "M"};  // BMI 22.0: 5
  // Each failing row spoils a single input and keeps the others at their best, so the code it
  // expects can come from that input alone. In the last row pulse 100, TP 7000 and IN 1000 score 1
  // each, which gives 40.
  const Case cases[] = {
      {"all best", man, 65, 2000, 80, 100},
      {"height 45 cm", TParticipantBody{45, 60, "M"}, 65, 2000, 80, -1},
      {"weight 201 kg", TParticipantBody{170, 201, "M"}, 65, 2000, 80, -1},
      {"no card", std::nullopt, 65, 2000, 80, -2},
      {"no pulse", man, std::nullopt, 2000, 80, -3},
      {"no TP", man, 65, std::nullopt, 80, -4},
      {"no IN", man, 65, 2000, std::nullopt, -5},
      // BMI 24.5: a man scores 5 (below 25), a woman 3 (24 to below 27).
      {"woman's limits", TParticipantBody{160, 63, "W"}, 65, 2000, 80, 90},
      {"man's limits", TParticipantBody{160, 63, "M"}, 65, 2000, 80, 100},
      // Lowest scores everywhere: BMI 11.7 (2), pulse 45 (1), TP 200 (1), IN 1500 (1).
      {"lowest", TParticipantBody{185, 40, "M"}, 45, 200, 1500, 25},
      {"edges go up", man, 100, 7000, 1000, 5 * (5 + 1 + 1 + 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HealthIndex(c.body, c.pulse, c.tp, c.in), c.expected) << c.name;
  }
}

TEST(BarGeometry, HorizontalAndVertical) {
  // A 400 x 60 control, bar picture 800 x 40, slider 60 x 60.
  const TBarRects h = HBarRects({400, 60}, {800, 40}, {60, 60}, 0, 100, 50);
  // Both sides of the slider come from the control's height less 4. The bar starts half a slider
  // plus 1 from the left, 28 + 1 = 29, and is 400 - 56 - 2 = 342 wide, so the slider stays inside
  // the control at both ends of the range.
  EXPECT_DOUBLE_EQ(h.Thumb.height(), 56);
  EXPECT_DOUBLE_EQ(h.Thumb.width(), 56);
  EXPECT_DOUBLE_EQ(h.Bar.left(), 29);
  EXPECT_DOUBLE_EQ(h.Bar.width(), 342);
  EXPECT_DOUBLE_EQ(h.Bar.height(), 40);
  EXPECT_DOUBLE_EQ(h.Bar.top(), 20 * 0.51);
  EXPECT_DOUBLE_EQ(h.Thumb.center().x(), h.Bar.center().x());
  EXPECT_DOUBLE_EQ(HBarValueAt(h.Bar, 0, 100, h.Bar.left() + h.Bar.width() / 4), 25);
  // Positions beyond the range put the slider at the end.
  EXPECT_DOUBLE_EQ(HBarRects({400, 60}, {800, 40}, {60, 60}, 0, 100, 150).Thumb.center().x(),
                   h.Bar.right());

  // Here the slider's size comes from the control's width, 100 - 4 = 96, and values grow upwards:
  // 75 lies a quarter of the way down the bar, at 49 + 402 / 4 = 149.5.
  const TBarRects v = VBarRects({100, 500}, {50, 800}, {100, 100}, 0, 100, 75);
  EXPECT_DOUBLE_EQ(v.Thumb.width(), 96);
  EXPECT_DOUBLE_EQ(v.Bar.top(), 49);
  EXPECT_DOUBLE_EQ(v.Bar.height(), 500 - 96 - 2);
  EXPECT_DOUBLE_EQ(v.Bar.width(), 50);
  EXPECT_DOUBLE_EQ(v.Bar.left(), 50 * 0.54);
  EXPECT_DOUBLE_EQ(v.Thumb.center().y(), VBarPixelOf(v.Bar, 0, 100, 75));
  EXPECT_NEAR(VBarValueAt(v.Bar, 0, 100, v.Bar.top()), 100, 1e-9);
  EXPECT_NEAR(VBarValueAt(v.Bar, 0, 100, v.Bar.bottom()), 0, 1e-9);
}

TEST(BarGeometry, StressScale) {
  const QRectF bar(10, 40, 30, 600);  // H 600, T 40
  // 200 at two thirds from the top on the 1000 scale, at one third from the bottom on both.
  EXPECT_EQ(StressPixelOf(bar, 1000, 200), 40 + 400);
  EXPECT_EQ(StressPixelOf(bar, 3000, 200), 40 + 400);
  EXPECT_EQ(StressPixelOf(bar, 1000, 1000), 40);
  // On the 3000 scale the ranges 0 to 200, 200 to 1000 and 1000 to 3000 take 200 pixels each. The
  // 1000 scale gives 200 to 1000 the upper 400 pixels, so 600 lies halfway up them, at 240.
  EXPECT_EQ(StressPixelOf(bar, 3000, 1000), 40 + 200);
  EXPECT_EQ(StressPixelOf(bar, 3000, 3000), 40);
  EXPECT_EQ(StressPixelOf(bar, 1000, 0), 640);
  EXPECT_EQ(StressPixelOf(bar, 1000, 600), 40 + 200);
  for (double max : {1000.0, 3000.0}) {
    for (double v : {0.0, 30.0, 120.0, 200.0, 500.0, 999.0}) {
      // The way back from a pixel is only as fine as the scale: the tolerance is two pixels' worth
      // of the average step, about 3.3 on the 1000 scale and 10 on the 3000 scale.
      EXPECT_NEAR(StressValueAt(bar, max, StressPixelOf(bar, max, v)), v, max / 600 * 2) << v;
    }
  }
  EXPECT_EQ(StressValueAt(QRectF(0, 0, 10, 0.5), 1000, 0), 0);
  EXPECT_EQ(StressScaleFor(1200), 3000);
  EXPECT_EQ(StressScaleFor(800), 1000);
}

TEST(IndexTexts, GradesAndHeadings) {
  // These values sit on or just beside a limit and pin which side owns it: 75 still has grade 1
  // for health, while 80 is not yet grade 1 for adaptation.
  EXPECT_EQ(HealthClass(75), 1);
  EXPECT_EQ(HealthClass(74.9), 2);
  EXPECT_EQ(HealthClass(-1), 4);
  EXPECT_EQ(StressClass(29.9), 1);
  EXPECT_EQ(StressClass(120), 4);
  EXPECT_EQ(StressClass(1000), 7);
  EXPECT_EQ(AdaptationClass(80), 2);
  EXPECT_EQ(AdaptationClass(80.1), 1);
  EXPECT_EQ(AdaptationClass(15), 5);
  EXPECT_EQ(AgingClass(0.7), 4);
  EXPECT_EQ(AgingClass(2.1), 2);
  // The value arrives as finished text and takes the place of the whole placeholder, whatever its
  // type or width, so "%3.1f" does not format it again. The lone percent sign after "%s" stays.
  EXPECT_EQ(FormatIndexHeading("Health index: %s%", "85"), "Health index: 85%");
  EXPECT_EQ(FormatIndexHeading("IN = %d c.u.", "120"), "IN = 120 c.u.");
  EXPECT_EQ(FormatIndexHeading("LF/HF %3.1f", "1.5"), "LF/HF 1.5");
  EXPECT_EQ(FormatIndexHeading("", "1"), "");
}

TEST(EcgViewport, ZoomStepsAndScroll) {
  TEcgViewport view;
  view.Reset(420, 210000);
  EXPECT_EQ(view.TimeInterval(), 10);
  // Each step halves the interval until the floor of 0.125 s: half of 0.15625 would be below it.
  // Zooming out then doubles the floor to 0.25 and does not retrace the earlier steps.
  const double expected[] = {5, 2.5, 1.25, 0.625, 0.3125, 0.15625, 0.125, 0.125};
  for (double e : expected) {
    view.ZoomIn();
    EXPECT_DOUBLE_EQ(view.TimeInterval(), e);
  }
  view.ZoomOut();
  EXPECT_DOUBLE_EQ(view.TimeInterval(), 0.25);
  view.SetInterval(10);
  EXPECT_EQ(view.PageStep(), 5000);  // 10 s of 500 samples per second
  EXPECT_EQ(view.LineStep(), 500);
  view.SetPosition(view.PositionForTime(60));
  EXPECT_DOUBLE_EQ(view.Start(), 60);
  EXPECT_EQ(view.PanelText(), "01:00.000 / 07:00.000");
  // A position past the end is held at the sample count, 420 s * 500 = 210000.
  view.SetPosition(999999);
  EXPECT_EQ(view.Position(), 210000);

  TEcgViewport empty;
  empty.Reset(0, 0);
  EXPECT_EQ(empty.LineStep(), 0);
  EXPECT_EQ(empty.PanelText(), "");
}

}  // namespace
}  // namespace velmora
