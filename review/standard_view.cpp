/*
 * Turns one set of indices into what the tab draws: coloured spectrum points, Poincaré points with
 * their ellipse, DFA points with fitted lines, and table rows. The constructor derives all the
 * geometry in one pass, and the order matters: the Welch lines are scaled before the Lomb-Scargle
 * ones join them, and the ellipse is made before the Poincaré range that must contain it. Rows
 * formats the stored indices on each call, so its text follows the locale passed in.
 */
#include "review/standard_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "review/chart_rules.h"
#include "review/review_colors.h"
#include "storage/lang.h"

namespace velmora {
namespace {

constexpr double kVlfLow = 0.003;  // lower edge of VLF in SpectrumBandColor

// The Poincaré range is rounded outwards to this step, ms.
constexpr double kPoincareStep = 10;

// A null NameId or UnitId bypasses the language table and the UTF-8 text is used as it stands. An
// empty Value prints as a dash.
struct TRowSpec {
  const char16_t* NameId;  // nullptr: the name is the abbreviation itself
  const char* Name;        // default text (or the abbreviation)
  std::optional<double> Value;
  int Decimals;
  const char16_t* UnitId;  // nullptr: no unit
  const char* Unit;
};

}  // namespace

QColor StandardBandColor(double frequency) {
  // A bin at 0.001 Hz takes the colour of 0.003 Hz; 0 Hz itself is passed on unchanged.
  if (frequency > 0 && frequency < kVlfLow) {
    return SpectrumBandColor(kVlfLow);
  }
  return SpectrumBandColor(frequency);
}

QString EllipseLegend(const QString& name, double value, const QLocale& locale) {
  return QStringLiteral("%1 = %2 %3")
      .arg(name, locale.toString(value, 'f', 1),
           LangText(u"svf.std.unit.ms", QStringLiteral("мс")));
}

// The first arg call fills %1 and %2 together, and the next two fill %3 and %4 in turn, so their
// order matters. From and To are the smallest and largest box sizes used by the fit, not the
// limits asked for.
QString FitLegend(const QString& name, const TDfaFit& fit, const QLocale& locale) {
  return QStringLiteral("%1 = %2 (n %3–%4)")
      .arg(name, locale.toString(fit.Slope, 'f', 3))
      .arg(fit.From)
      .arg(fit.To);
}

// Ordinary least squares on log10 of box size and fluctuation. Sizes 4 and 8 with fluctuations 2
// and 4 give x = 0.602 and 0.903, y = 0.301 and 0.602, hence a slope of 1 and an intercept of
// -0.301.
std::optional<TDfaFit> FitDfa(const TDfaCurve& curve, int from, int to) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int count = 0;
  int first = 0;
  int last = 0;
  const std::size_t n = std::min(curve.BoxSize.size(), curve.Fluctuation.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int size = curve.BoxSize[i];
    // The negated test skips NaN as well as zero and negative values, none of which has a usable
    // logarithm.
    if (size < from || size > to || !(curve.Fluctuation[i] > 0)) {
      continue;
    }
    const double x = std::log10(static_cast<double>(size));
    const double y = std::log10(curve.Fluctuation[i]);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    first = count == 0 ? size : std::min(first, size);
    last = count == 0 ? size : std::max(last, size);
    ++count;
  }
  const double denominator = count * sxx - sx * sx;
  // The denominator is zero when all box sizes are equal, as the slope is then undefined; one
  // point alone is such a case.
  if (count < 2 || !(denominator > 0)) {
    return std::nullopt;
  }
  TDfaFit fit;
  fit.From = first;
  fit.To = last;
  fit.Slope = (count * sxy - sx * sy) / denominator;
  fit.Intercept = (sy - fit.Slope * sx) / count;
  const double x0 = std::log10(static_cast<double>(first));
  const double x1 = std::log10(static_cast<double>(last));
  fit.Start = {x0, fit.Intercept + fit.Slope * x0};
  fit.End = {x1, fit.Intercept + fit.Slope * x1};
  return fit;
}

TPoincareEllipse MakePoincareEllipse(double mean, double sd1, double sd2, int segments) {
  TPoincareEllipse ellipse;
  ellipse.Centre = {mean, mean};
  ellipse.SD1 = sd1;
  ellipse.SD2 = sd2;
  // Unit vectors along the identity line and across it.
  const double h = std::numbers::sqrt2 / 2;
  const QPointF along(h, h);
  const QPointF across(-h, h);
  // Fewer than 8 segments are raised to 8, which also rules out a division by zero below.
  segments = std::max(segments, 8);
  ellipse.Outline.reserve(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    // The angle starts on the identity line: with mean 800 and SD2 100 the first point is about
    // (870.7, 870.7). It stops one step short of a full turn, so the first point is not repeated
    // at the end.
    const double t = 2 * std::numbers::pi * i / segments;
    ellipse.Outline.push_back(ellipse.Centre + along * (sd2 * std::cos(t)) +
                              across * (sd1 * std::sin(t)));
  }
  ellipse.AxisSD1 = {ellipse.Centre - across * sd1, ellipse.Centre + across * sd1};
  ellipse.AxisSD2 = {ellipse.Centre - along * sd2, ellipse.Centre + along * sd2};
  return ellipse;
}

TStandardView::TStandardView(TStandardIndices indices) : FIndices(std::move(indices)) {
  const TStandardSpectrum& welch = FIndices.WelchSpectrum;
  std::vector<TSpectrumLine> lines;
  for (std::size_t i = 0; i < welch.Frequency.size() && i < welch.Density.size(); ++i) {
    const double f = welch.Frequency[i];
    // Stopping at the first higher frequency relies on the bins being in ascending order; a bin
    // exactly at the limit is kept.
    if (f > kStandardSpectrumTop) {
      break;
    }
    FWelch.push_back({f, welch.Density[i], StandardBandColor(f)});
    // The 0 Hz bin is the removed mean, in no band: it does not set the scale.
    if (f > 0) {
      lines.push_back({f, welch.Density[i]});
    }
  }
  // The factor leaves 5 % of headroom, so a top of 2000 gives 2100. Without any line the axis
  // falls back to 1, so its range is never empty.
  FDensityTop = lines.empty() ? 1.0 : SpectrumPowerTop(lines) * 1.05;

  const TStandardSpectrum& ls = FIndices.LombScargleSpectrum;
  for (std::size_t i = 0; i < ls.Frequency.size() && i < ls.Density.size(); ++i) {
    if (ls.Frequency[i] > kStandardSpectrumTop) {
      break;
    }
    FLombScargle.emplace_back(ls.Frequency[i], ls.Density[i]);
    if (ls.Frequency[i] > 0) {
      lines.push_back({ls.Frequency[i], ls.Density[i]});
    }
  }
  // The Welch lines are still in the list, so this top covers both spectra.
  FDensityTopBoth = lines.empty() ? 1.0 : SpectrumPowerTop(lines) * 1.05;

  const std::vector<double>& rr = FIndices.Intervals;
  double low = 0;
  double high = 0;
  if (!rr.empty()) {
    const auto [minimum, maximum] = std::minmax_element(rr.begin(), rr.end());
    low = *minimum;
    high = *maximum;
  }
  FPoincare.reserve(rr.size());
  // Written as i + 1 < size because size() - 1 would wrap round for an empty list. Intervals 800,
  // 810, 790 give the points (800, 810) and (810, 790).
  for (std::size_t i = 0; i + 1 < rr.size(); ++i) {
    FPoincare.emplace_back(rr[i], rr[i + 1]);
  }
  {
    std::vector<std::pair<long, long>> places;
    places.reserve(FPoincare.size());
    for (const QPointF& p : FPoincare) {
      places.emplace_back(std::lround(p.x()), std::lround(p.y()));
    }
    // std::unique removes only neighbouring duplicates, hence the sort. Points (800.2, 810.4) and
    // (799.9, 809.8) both become (800, 810) and are kept once. The cloud therefore loses the order
    // of the beats, which FPoincare retains.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    FCloud.reserve(places.size());
    for (const auto& [x, y] : places) {
      FCloud.emplace_back(static_cast<double>(x), static_cast<double>(y));
    }
  }
  if (FIndices.MeanNN && FIndices.SD1 && FIndices.SD2) {
    FEllipse = MakePoincareEllipse(*FIndices.MeanNN, *FIndices.SD1, *FIndices.SD2);
    for (const QPointF& p : FEllipse->Outline) {
      low = std::min({low, p.x(), p.y()});
      high = std::max({high, p.x(), p.y()});
    }
  }
  // The padding is 5 % of the span but at least 20 ms, so equal intervals still get a range. From
  // 612 to 1047 it is 21.75, which gives 590.25 and 1068.75, rounded outwards to 590 and 1070.
  // Without intervals or an ellipse the range is 0 to 20.
  const double pad = std::max((high - low) * 0.05, 20.0);
  FPoincareLow = std::max(0.0, std::floor((low - pad) / kPoincareStep) * kPoincareStep);
  FPoincareHigh = std::ceil((high + pad) / kPoincareStep) * kPoincareStep;

  const TDfaCurve& dfa = FIndices.Dfa;
  for (std::size_t i = 0; i < dfa.BoxSize.size() && i < dfa.Fluctuation.size(); ++i) {
    if (dfa.Fluctuation[i] > 0) {
      FDfa.emplace_back(std::log10(static_cast<double>(dfa.BoxSize[i])),
                        std::log10(dfa.Fluctuation[i]));
    }
  }
  // The two ranges share no box size. These fits feed the chart's lines and legends only; the DFA
  // rows of the table print the values held in FIndices, so changing a range here does not alter
  // them.
  FAlpha1 = FitDfa(dfa, 4, 12);
  FAlpha2 = FitDfa(dfa, 13, 64);
}

std::vector<TStandardRow> TStandardView::Rows(const QLocale& locale) const {
  const TStandardIndices& x = FIndices;
  const TStandardBands& w = x.Welch;
  const auto heading = [](const char16_t* id, const char* def) {
    return TStandardRow{LangText(id, QString::fromUtf8(def)), {}, {}, true};
  };
  const auto rows = [&](std::vector<TStandardRow>& out, std::initializer_list<TRowSpec> specs) {
    for (const TRowSpec& s : specs) {
      TStandardRow row;
      row.Name =
          s.NameId ? LangText(s.NameId, QString::fromUtf8(s.Name)) : QString::fromUtf8(s.Name);
      // NaN and infinity print as a dash, just like a missing value, and the unit stays beside it.
      row.Value = s.Value && std::isfinite(*s.Value) ? locale.toString(*s.Value, 'f', s.Decimals)
                                                     : QStringLiteral("—");
      row.Unit =
          s.UnitId ? LangText(s.UnitId, QString::fromUtf8(s.Unit)) : QString::fromUtf8(s.Unit);
      out.push_back(std::move(row));
    }
  };
  // A count of zero is turned into a missing value, so an empty recording shows a dash instead of
  // 0.
  const std::optional<double> count =
      x.N > 0 ? std::optional<double>(x.N) : std::optional<double>();
  std::vector<TStandardRow> out;
  out.push_back(heading(u"svf.std.sec.time", "Временной анализ"));
  rows(out, {
                {u"svf.std.row.n", "Число интервалов", count, 0, nullptr, ""},
                {nullptr, "Mean NN", x.MeanNN, 1, u"svf.std.unit.ms", "мс"},
                {nullptr, "SDNN", x.SDNN, 1, u"svf.std.unit.ms", "мс"},
                {nullptr, "Mean HR", x.MeanHR, 1, u"svf.std.unit.bpm", "уд./мин."},
                {nullptr, "RMSSD", x.RMSSD, 1, u"svf.std.unit.ms", "мс"},
                {nullptr, "SDSD", x.SDSD, 1, u"svf.std.unit.ms", "мс"},
                {nullptr, "NN50", x.NN50, 0, nullptr, ""},
                {nullptr, "pNN50", x.PNN50, 1, nullptr, "%"},
                {u"svf.std.row.ti", "Треугольный индекс", x.TriangularIndex, 2, nullptr, ""},
                {nullptr, "TINN", x.TINN, 0, u"svf.std.unit.ms", "мс"},
            });
  out.push_back(heading(u"svf.std.sec.freq", "Частотный анализ (Уэлч)"));
  // The band names recur on purpose: first as power, then as percentages, then LF and HF in
  // normalised units. Only the unit column tells these rows apart.
  rows(out, {
                {nullptr, "VLF", w.VLF, 0, u"svf.std.unit.ms2", "мс²"},
                {nullptr, "LF", w.LF, 0, u"svf.std.unit.ms2", "мс²"},
                {nullptr, "HF", w.HF, 0, u"svf.std.unit.ms2", "мс²"},
                {u"svf.std.row.tp", "Общая мощность", w.Total, 0, u"svf.std.unit.ms2", "мс²"},
                {nullptr, "VLF", w.VLFPercent, 1, nullptr, "%"},
                {nullptr, "LF", w.LFPercent, 1, nullptr, "%"},
                {nullptr, "HF", w.HFPercent, 1, nullptr, "%"},
                {nullptr, "LF", w.LFnu, 1, u"svf.std.unit.nu", "н.е."},
                {nullptr, "HF", w.HFnu, 1, u"svf.std.unit.nu", "н.е."},
                {nullptr, "LF/HF", w.LFHF, 2, nullptr, ""},
                {u"svf.std.row.lfpeak", "Пик LF", w.LFPeak, 3, u"svf.std.unit.hz", "Гц"},
                {u"svf.std.row.hfpeak", "Пик HF", w.HFPeak, 3, u"svf.std.unit.hz", "Гц"},
            });
  out.push_back(heading(u"svf.std.sec.nonlin", "Нелинейные показатели"));
  rows(out, {
                {nullptr, "SD1", x.SD1, 1, u"svf.std.unit.ms", "мс"},
                {nullptr, "SD2", x.SD2, 1, u"svf.std.unit.ms", "мс"},
                {nullptr, "SD2/SD1", x.SD2SD1, 2, nullptr, ""},
                {u"svf.std.row.sampen", "Выборочная энтропия", x.SampleEntropy, 3, nullptr, ""},
                {nullptr, "DFA α1", x.DFAAlpha1, 3, nullptr, ""},
                {nullptr, "DFA α2", x.DFAAlpha2, 3, nullptr, ""},
            });
  return out;
}

}  // namespace velmora
