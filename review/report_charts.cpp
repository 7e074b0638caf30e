/*
 * Draws the two charts of a report off screen and gathers all that the report builder is given.
 * MakeReportCharts fills one chart widget with the beats and one with the spectral lines, and
 * turns each into an image. ReportInputOf calls it and adds the stored analysis result, indices
 * computed on the spot, and the card passed in.
 */
#include "review/report_charts.h"

#include "platform/charts/rhythmogram_chart.h"
#include "platform/charts/spectrum_chart.h"
#include "review/beat_rules.h"
#include "review/chart_rules.h"
#include "review/report_builder.h"
#include "review/review_colors.h"
#include "review/review_document.h"

namespace velmora {
namespace {

// Without a lookup function the built-in text is used, so the charts can be drawn with no language
// table.
QString Text(const TTextLookup& texts, QStringView id, const QString& builtIn) {
  return texts ? texts(id, builtIn) : builtIn;
}

QImage Picture(TChartWidget& chart) {
  const QSize size(kReportChartWidth, kReportChartHeight);
  chart.resize(size);
  chart.ReplotNow();
  return chart.RenderToImage(size, kReportChartPixelRatio);
}

}  // namespace

TReportCharts MakeReportCharts(const ReviewDocument& document, const TTextLookup& texts) {
  TReportCharts charts;

  TRhythmogramChart rr;
  rr.SetTitle(Text(texts, u"svf.stat.chart1.tt", QStringLiteral("Кардиоинтервалограмма")));
  rr.SetAxisTitles(
      Text(texts, u"svf.stat.chart1.lt", QStringLiteral("R-R, мс")),
      Text(texts, u"svf.stat.chart1.bt", QStringLiteral("Порядковый номер кардиоинтервала")));
  std::vector<TColouredPoint> points;
  for (const auto& p :
       RhythmogramPoints(document.Beats(), QStringLiteral("№ %1"), QStringLiteral("RR=%1 мс"))) {
    points.push_back({p.Number, p.Length, IntervalStatusColor(p.SegmentStatus), p.Tip});
  }
  // With no beats the end given to the chart is 1 rather than 0; 300 beats give 300.
  const double last = document.Beats().empty() ? 1.0 : document.Beats().size();
  rr.SetPoints(std::move(points), last);
  charts.RR = Picture(rr);

  TSpectrumChart spectrum;
  spectrum.SetTitle(Text(texts, u"svf.stat.chart2.tt", QStringLiteral("Спектр")));
  spectrum.SetAxisTitles(Text(texts, u"svf.stat.chart2.lt", QStringLiteral("Мощность, мс2")),
                         Text(texts, u"svf.stat.chart2.bt", QStringLiteral("Частота, Гц")));
  // Each line is coloured by its own frequency: 0.1 Hz lies in 0.04 to 0.15 and turns red, while
  // 0.4 Hz is already grey.
  std::vector<TSpectrumPoint> lines;
  for (const auto& line : document.Spectrum())
    lines.push_back({line.Frequency, line.Power, SpectrumBandColor(line.Frequency)});
  spectrum.SetPoints(std::move(lines));
  spectrum.SetFrequencyAxis(0.41, 0.05);
  spectrum.SetValueRange(0, SpectrumPowerTop(document.Spectrum()));
  charts.Spectrum = Picture(spectrum);
  return charts;
}

TReportInput ReportInputOf(const ReviewDocument& document, const TReportCard& card,
                           const TTextLookup& texts) {
  TReportInput input;
  input.Prefix = document.Prefix();
  input.Result = document.Result();
  // Computed now from the beats, while Result() dates from the last Recalculate. Call this outside
  // a batch or drag, or the two describe different beats.
  input.Standard = CalcStandardIndices(document.Beats());
  input.Card = card;
  input.RealSessionDuration = document.RealSessionDuration();
  input.CorrectedPercent = document.CorrectedPercent();
  const TReportCharts charts = MakeReportCharts(document, texts);
  input.ChartRR = charts.RR;
  input.ChartSpectrum = charts.Spectrum;
  return input;
}

}  // namespace velmora
