/*
 * Shows the frequency analysis of the document as one spectrum chart above two pie charts. The
 * constructor only lays out the charts and connects the document's change signal; Refresh() then
 * reads the spectrum and the indexes and hands them over. The tab keeps no results of its own, so
 * the charts get their first data with the first change signal after construction.
 */
#include "review/spectrum_tab.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QSplitter>
#include <QVBoxLayout>

#include "platform/charts/pie_chart.h"
#include "platform/charts/spectrum_chart.h"
#include "review/chart_rules.h"
#include "review/review_colors.h"
#include "review/review_document.h"
#include "storage/lang.h"

namespace velmora {

TSpectrumTab::TSpectrumTab(const ReviewDocument& document, QWidget* parent)
    : QWidget(parent), FDocument(document) {
  Chart4 = new TSpectrumChart(this);
  Chart4->setObjectName(QStringLiteral("Chart4"));
  Chart4->SetTitle(LangText(u"svf.spec.chart1.tt", QStringLiteral("Спектр")));
  Chart4->SetAxisTitles(LangText(u"svf.spec.chart1.lt", QStringLiteral("Мощность, мс2")),
                        LangText(u"svf.spec.chart1.bt", QStringLiteral("Частота, Гц")));
  Chart2 = new TPieChart(this);
  Chart2->setObjectName(QStringLiteral("Chart2"));
  Chart2->SetTitle(LangText(u"svf.spec.chart2.tt", QStringLiteral("Спектральная мощность")));
  Chart6 = new TPieChart(this);
  Chart6->setObjectName(QStringLiteral("Chart6"));
  Chart6->SetTitle(LangText(u"svf.spec.chart3.tt", QStringLiteral("LF/HF")));
  Chart6->SetLegendVisible(true);
  // The casts give the list one element type; with two different chart classes the loop could not
  // deduce it.
  for (QWidget* chart : {static_cast<QWidget*>(Chart4), static_cast<QWidget*>(Chart2),
                         static_cast<QWidget*>(Chart6)}) {
    chart->setToolTip(LangText(u"svf.btn.copy_to_clipboard",
                               QStringLiteral("Скопировать график в буфер обмена")));
  }
  auto* pies = new QSplitter(Qt::Horizontal, this);
  pies->addWidget(Chart2);
  pies->addWidget(Chart6);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(Chart4);
  split->addWidget(pies);
  split->setSizes({600, 400});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split);
  // Drawn again whenever the document is recalculated.
  connect(&FDocument, &ReviewDocument::changed, this, &TSpectrumTab::Refresh);
}

void TSpectrumTab::Refresh() {
  std::vector<TSpectrumPoint> points;
  points.reserve(FDocument.Spectrum().size());
  for (const TSpectrumLine& line : FDocument.Spectrum()) {
    // Each point carries the colour for its own frequency, so the bands can be told apart within a
    // single chart.
    points.push_back({line.Frequency, line.Power, SpectrumBandColor(line.Frequency)});
  }
  // The axis starts at zero, and its top is worked out again from the whole spectrum at each
  // refresh.
  Chart4->SetValueRange(0, SpectrumPowerTop(FDocument.Spectrum()));
  Chart4->SetPoints(std::move(points));
  Chart4->RequestReplot();

  // Adds a slice only when the result lists the index, so a missing value leaves no empty entry.
  // The label shows the value itself, while PieSliceSize() determines the drawn size: 812.5 with
  // "HF, %1" reads "HF, 812.50", or "HF, 812,50" where the comma is the decimal separator.
  auto slice = [&](THRVIndex index, const QString& format, const QColor& colour,
                   std::vector<TPieSlice>& slices) {
    if (const auto value = FDocument.Result().Listed(index)) {
      // The user's decimal separator, as every number on screen.
      slices.push_back(
          {format.arg(QLocale().toString(*value, 'f', 2)), PieSliceSize(*value), colour});
    }
  };
  const QColor lime(0x00, 0xFF, 0x00);
  const QColor red(0xFF, 0x00, 0x00);
  const QColor sky(0x00, 0xBF, 0xFF);
  std::vector<TPieSlice> bands;
  slice(THRVIndex::HF, QStringLiteral("HF, %1"), lime, bands);
  slice(THRVIndex::LF, QStringLiteral("LF, %1"), red, bands);
  slice(THRVIndex::VLF, QStringLiteral("VLF, %1"), sky, bands);
  Chart2->SetSlices(std::move(bands));
  // The second pie uses the same colours as the first, lime for HF and red for LF. In its formats
  // arg() replaces only "%1", and the percent sign after it stays as text.
  std::vector<TPieSlice> normalised;
  slice(THRVIndex::PercentHFnu, QStringLiteral("HFnu, %1%"), lime, normalised);
  slice(THRVIndex::PercentLFnu, QStringLiteral("LFnu, %1%"), red, normalised);
  Chart6->SetSlices(std::move(normalised));
}

}  // namespace velmora
