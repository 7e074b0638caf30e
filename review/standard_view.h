#pragma once

// What the "Standard indices" tab shows, without widgets: the Welch spectrum in band
// colours with the Lomb-Scargle line beside it, the Poincaré cloud with its SD1/SD2
// ellipse, the DFA points with the lines whose slopes are alpha1 and alpha2, and the
// table of indices with units. Built from the indices of one recording; the geometry is
// computed once on construction, any thread.

#include <QColor>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "analysis/standard_indices.h"

namespace velmora {

inline constexpr double kStandardSpectrumTop = 0.5;  // Hz, right end of the spectrum

struct TBandedDensity {
  double Frequency = 0;  // Hz
  double Density = 0;    // ms²/Hz
  QColor Color;          // the band's colour of the spectrum tab
};

// The Poincaré ellipse: centred on (MeanNN, MeanNN), SD2 along the identity line and
// SD1 across it; Outline is the ellipse, the axes are segments through the centre.
struct TPoincareEllipse {
  QPointF Centre;
  double SD1 = 0;
  double SD2 = 0;
  std::vector<QPointF> Outline;
  std::vector<QPointF> AxisSD1;  // across the identity line, length 2 x SD1
  std::vector<QPointF> AxisSD2;  // along the identity line, length 2 x SD2
};

// A least-squares line through the DFA points of box sizes From..To.
struct TDfaFit {
  int From = 0;
  int To = 0;
  double Slope = 0;      // the alpha
  double Intercept = 0;  // log10 F at log10 n = 0
  QPointF Start;         // on the line at log10 From
  QPointF End;           // on the line at log10 To
};

// One row of the table: a section heading (Heading) or an index with value and unit.
struct TStandardRow {
  QString Name;
  QString Value;  // in the user's number format; "—" when undefined
  QString Unit;
  bool Heading = false;
};

class TStandardView {
 public:
  TStandardView() = default;
  explicit TStandardView(TStandardIndices indices);

  const TStandardIndices& Indices() const { return FIndices; }

  // Welch density up to kStandardSpectrumTop, each point in its band's colour.
  const std::vector<TBandedDensity>& Welch() const { return FWelch; }
  // Top of the density axis: the highest LF or HF density, or the VLF peak when that is
  // higher, but then at most twice the LF/HF one (as the spectrum tab scales).
  double DensityTop() const { return FDensityTop; }
  // The same rule over both spectra, for when the Lomb-Scargle line shows too.
  double DensityTopWithLombScargle() const { return FDensityTopBoth; }
  const std::vector<QPointF>& LombScargle() const { return FLombScargle; }

  // (RR[n], RR[n+1]) of the kept intervals.
  const std::vector<QPointF>& PoincarePoints() const { return FPoincare; }
  // The same rounded to whole milliseconds, each place once: what the chart draws (a day
  // of beats is 100,000 points, most of them on top of others).
  const std::vector<QPointF>& PoincareCloud() const { return FCloud; }
  // The range both Poincaré axes show: every point and the whole ellipse, padded.
  double PoincareLow() const { return FPoincareLow; }
  double PoincareHigh() const { return FPoincareHigh; }
  // None when SD1 or SD2 is undefined.
  const std::optional<TPoincareEllipse>& Ellipse() const { return FEllipse; }

  // (log10 n, log10 F(n)) for every box size with F > 0.
  const std::vector<QPointF>& DfaPoints() const { return FDfa; }
  // Over n = 4..12 and 13..64; none with fewer than two points there.
  const std::optional<TDfaFit>& Alpha1Fit() const { return FAlpha1; }
  const std::optional<TDfaFit>& Alpha2Fit() const { return FAlpha2; }

  // The table: time domain, frequency domain (Welch), nonlinear; texts from the
  // language table, numbers in `locale`.
  std::vector<TStandardRow> Rows(const QLocale& locale = QLocale()) const;

 private:
  TStandardIndices FIndices;
  std::vector<TBandedDensity> FWelch;
  double FDensityTop = 1;
  double FDensityTopBoth = 1;
  std::vector<QPointF> FLombScargle;
  std::vector<QPointF> FPoincare;
  std::vector<QPointF> FCloud;
  double FPoincareLow = 0;
  double FPoincareHigh = 1;
  std::optional<TPoincareEllipse> FEllipse;
  std::vector<QPointF> FDfa;
  std::optional<TDfaFit> FAlpha1;
  std::optional<TDfaFit> FAlpha2;
};

// Legend texts: "SD1 = 38,1 мс" and "α1 = 0,635 (n 4–12)" in `locale`.
QString EllipseLegend(const QString& name, double value, const QLocale& locale);
QString FitLegend(const QString& name, const TDfaFit& fit, const QLocale& locale);

// The band colour of the spectrum tab for a standard band: VLF reaches down to 0 Hz
// (excluded) here, so its lowest bins take the VLF colour too.
QColor StandardBandColor(double frequency);

// A least-squares line through the points of box sizes from..to; none below two points.
std::optional<TDfaFit> FitDfa(const TDfaCurve& curve, int from, int to);

// The ellipse and its axes; `segments` points on the outline.
TPoincareEllipse MakePoincareEllipse(double mean, double sd1, double sd2, int segments = 96);

}  // namespace velmora
