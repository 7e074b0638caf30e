/*
 * Builds the charts and the table of the tab and keeps them in step with the document. A change
 * marks the tab stale, and Start then passes the beats to FCalculator, at once if the tab is
 * visible or from showEvent if not. When the calculator signals ready, Show redraws every chart
 * and the table from the calculator's view. TableText reads the finished table back for the
 * clipboard.
 */
#include "review/standard_tab.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "platform/charts/fit_lines_chart.h"
#include "platform/charts/poincare_chart.h"
#include "platform/charts/spectrum_overlay_chart.h"
#include "review/review_document.h"
#include "storage/lang.h"

namespace velmora {
namespace {

const QColor kLombScargleColor(0x40, 0x40, 0x40);
const QColor kAlpha1Color(0xD6, 0x36, 0x3A);
const QColor kAlpha2Color(0x2E, 0x8B, 0x57);

}  // namespace

// Only a reference to the document is kept, so the document must outlive the tab.
TStandardTab::TStandardTab(const ReviewDocument& document, QWidget* parent)
    : QWidget(parent), FDocument(document) {
  chStdSpectrum = new TSpectrumOverlayChart(this);
  chStdSpectrum->setObjectName(QStringLiteral("chStdSpectrum"));
  chStdSpectrum->SetTitle(LangText(u"svf.std.spec.tt", QStringLiteral("Спектр (метод Уэлча)")));
  chStdSpectrum->SetAxisTitles(LangText(u"svf.std.spec.lt", QStringLiteral("Плотность, мс²/Гц")),
                               LangText(u"svf.spec.chart1.bt", QStringLiteral("Частота, Гц")));
  // TStandardView stops taking points at the same limit, so the axis and the data have to share
  // this constant.
  chStdSpectrum->SetFrequencyAxis(kStandardSpectrumTop, 0.05);

  chPoincare = new TPoincareChart(this);
  chPoincare->setObjectName(QStringLiteral("chPoincare"));
  chPoincare->SetTitle(LangText(u"svf.std.poinc.tt", QStringLiteral("Диаграмма Пуанкаре")));
  chPoincare->SetAxisTitles(LangText(u"svf.std.poinc.lt", QStringLiteral("RR[n+1], мс")),
                            LangText(u"svf.std.poinc.bt", QStringLiteral("RR[n], мс")));

  chDfa = new TFitLinesChart(this);
  chDfa->setObjectName(QStringLiteral("chDfa"));
  chDfa->SetTitle(LangText(u"svf.std.dfa.tt", QStringLiteral("Анализ флуктуаций (DFA)")));
  chDfa->SetAxisTitles(QStringLiteral("log₁₀ F(n)"), QStringLiteral("log₁₀ n"));

  const QString copyHint =
      LangText(u"svf.btn.copy_to_clipboard", QStringLiteral("Скопировать график в буфер обмена"));
  // The three chart classes differ, so each pointer is cast to QWidget* to give the list one
  // element type.
  for (QWidget* chart : {static_cast<QWidget*>(chStdSpectrum), static_cast<QWidget*>(chPoincare),
                         static_cast<QWidget*>(chDfa)}) {
    chart->setToolTip(copyHint);
    chart->setMinimumSize(260, 200);
  }

  cbLombScargle =
      new QCheckBox(LangText(u"svf.std.ls", QStringLiteral("Периодограмма Ломба-Скаргла")), this);
  cbLombScargle->setObjectName(QStringLiteral("cbLombScargle"));
  // Nothing is recalculated here: Show has already handed over the overlay points, so only their
  // visibility and the scale change. The range must follow the same choice as in Show, or the next
  // redraw would jump to another scale.
  connect(cbLombScargle, &QCheckBox::toggled, this, [this](bool on) {
    chStdSpectrum->SetOverlayVisible(on);
    const TStandardView& view = FCalculator.View();
    chStdSpectrum->SetValueRange(0, on ? view.DensityTopWithLombScargle() : view.DensityTop());
    chStdSpectrum->RequestReplot();
  });

  tblStandard = new QTableWidget(0, 3, this);
  tblStandard->setObjectName(QStringLiteral("tblStandard"));
  tblStandard->horizontalHeader()->hide();
  tblStandard->verticalHeader()->hide();
  tblStandard->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tblStandard->setSelectionMode(QAbstractItemView::ContiguousSelection);
  tblStandard->setShowGrid(false);
  tblStandard->setAlternatingRowColors(true);
  // Show fixes the table's width to the sum of its columns, so there is nothing to scroll
  // sideways.
  tblStandard->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tblStandard->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Every row gets this fixed height, which Show multiplies by the row count to limit the table's
  // height.
  tblStandard->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

  // The copy button sits in the table's top right corner, beside the first heading, so
  // the table keeps the whole height of the tab.
  btnCopyStandard = new QToolButton(tblStandard);
  btnCopyStandard->setObjectName(QStringLiteral("btnCopyStandard"));
  btnCopyStandard->setAutoRaise(true);
  btnCopyStandard->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  btnCopyStandard->setToolTip(LangText(u"svf.hist.btn1", QStringLiteral("Копировать таблицу")));
  connect(btnCopyStandard, &QToolButton::clicked, this, [this] {
    if (QClipboard* clipboard = QApplication::clipboard()) {
      clipboard->setText(TableText());
    }
  });
  // The button is in no layout; eventFilter places it again each time the table is resized.
  tblStandard->installEventFilter(this);

  lblStdBusy = new QLabel(LangText(u"svf.std.busy", QStringLiteral("Вычисление…")), this);
  lblStdBusy->setObjectName(QStringLiteral("lblStdBusy"));
  lblStdBusy->hide();

  lblCorrected = new QLabel(this);
  lblCorrected->setObjectName(QStringLiteral("lblCorrected"));
  lblCorrected->setWordWrap(true);
  lblCorrected->hide();

  auto* lower = new QHBoxLayout;
  lower->addWidget(chPoincare, 1);
  lower->addWidget(chDfa, 1);
  auto* spectrumOptions = new QHBoxLayout;
  spectrumOptions->addStretch(1);
  spectrumOptions->addWidget(lblStdBusy);
  spectrumOptions->addWidget(cbLombScargle);
  auto* charts = new QVBoxLayout;
  charts->addWidget(chStdSpectrum, 1);
  charts->addLayout(spectrumOptions);
  charts->addLayout(lower, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(tblStandard, 1);
  side->addWidget(lblCorrected);
  // Takes up the space left below once the table has reached the maximum height set in Show.
  side->addStretch(0);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(charts, 1);
  layout->addLayout(side);

  connect(&FCalculator, &TStandardCalculator::ready, this, &TStandardTab::Show);
  // Drawn again whenever the document is recalculated.
  connect(&FDocument, &ReviewDocument::changed, this, &TStandardTab::Refresh);
  // Draws the empty view, which gives the table its rows and width before any result exists.
  // FStale is still true, so the first showEvent starts a calculation even if Refresh was never
  // called.
  Show();
}

void TStandardTab::Refresh() {
  // Computed on the corrected beats: say how many were changed.
  const std::optional<double> corrected = FDocument.CorrectedPercent();
  lblCorrected->setVisible(corrected.has_value());
  if (corrected) {
    lblCorrected->setText(
        LangText(u"art.std.corrected", QStringLiteral("Исправлено артефактов: %1 % ударов"))
            .arg(QLocale().toString(*corrected, 'f', 1)));
  }
  // Set before the visibility test and left set while the tab is hidden, so several changes in
  // that time cost one calculation at the next show.
  FStale = true;
  if (isVisible()) {
    Start();
  }
}

void TStandardTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events without a change in between, such as switching back to the tab, find the flag
  // cleared and keep the present result.
  if (FStale) {
    Start();
  }
}

void TStandardTab::Start() {
  FStale = false;
  lblStdBusy->show();
  // With an empty prefix the document is not asked for beats; an empty list is calculated instead,
  // which replaces the previous recording's figures.
  FCalculator.Request(FDocument.Prefix().isEmpty() ? TRRList() : FDocument.Beats());
}

void TStandardTab::Show() {
  // The calculator drops its thread before it emits ready, so Busy() is false here and the label
  // disappears.
  lblStdBusy->setVisible(FCalculator.Busy());
  const TStandardView& view = FCalculator.View();
  const QLocale locale;

  std::vector<TSpectrumPoint> welch;
  welch.reserve(view.Welch().size());
  for (const TBandedDensity& p : view.Welch()) {
    welch.push_back({p.Frequency, p.Density, p.Color});
  }
  chStdSpectrum->SetPoints(std::move(welch));
  chStdSpectrum->SetValueRange(
      0, cbLombScargle->isChecked() ? view.DensityTopWithLombScargle() : view.DensityTop());
  // Passed on even when the box is unchecked, so that ticking it later only has to make the line
  // visible.
  chStdSpectrum->SetOverlay(view.LombScargle(), kLombScargleColor,
                            LangText(u"svf.std.ls.legend", QStringLiteral("Ломб-Скаргл")));
  chStdSpectrum->RequestReplot();

  chPoincare->SetPoints(view.PoincareCloud(), view.PoincareLow(), view.PoincareHigh());
  if (const auto& e = view.Ellipse()) {
    chPoincare->SetEllipse(e->Outline, e->AxisSD1, e->AxisSD2,
                           EllipseLegend(QStringLiteral("SD1"), e->SD1, locale),
                           EllipseLegend(QStringLiteral("SD2"), e->SD2, locale));
  } else {
    // Empty shapes replace the ellipse of the previous result when SD1, SD2 or the mean is
    // undefined.
    chPoincare->SetEllipse({}, {}, {});
  }
  chPoincare->RequestReplot();

  std::vector<TFitLineSegment> lines;
  // Each fit is an optional; one without enough points adds neither a line nor a legend entry.
  for (const auto& [fit, colour, name] :
       {std::tuple{view.Alpha1Fit(), kAlpha1Color, QStringLiteral("α1")},
        std::tuple{view.Alpha2Fit(), kAlpha2Color, QStringLiteral("α2")}}) {
    if (fit) {
      lines.push_back({fit->Start, fit->End, colour, FitLegend(name, *fit, locale)});
    }
  }
  chDfa->SetData(view.DfaPoints(), lines);
  chDfa->RequestReplot();

  const std::vector<TStandardRow> rows = view.Rows(locale);
  // Spans belong to positions, not items, so those of the previous fill are removed before the
  // rows are set again.
  tblStandard->clearSpans();
  tblStandard->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const TStandardRow& row = rows[static_cast<std::size_t>(r)];
    auto* name = new QTableWidgetItem(row.Name);
    auto* value = new QTableWidgetItem(row.Value);
    auto* unit = new QTableWidgetItem(row.Unit);
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (row.Heading) {
      QFont font = name->font();
      font.setBold(true);
      name->setFont(font);
    }
    tblStandard->setItem(r, 0, name);
    tblStandard->setItem(r, 1, value);
    tblStandard->setItem(r, 2, unit);
    if (row.Heading) {
      // The heading's value and unit cells still get empty items beneath the span, which TableText
      // trims away.
      tblStandard->setSpan(r, 0, 1, 3);
    }
  }
  tblStandard->resizeColumnsToContents();
  // Headings span the row and must not widen the name column.
  int nameWidth = 0;
  for (int r = 0; r < tblStandard->rowCount(); ++r) {
    if (!rows[static_cast<std::size_t>(r)].Heading) {
      nameWidth = std::max(
          nameWidth, tblStandard->sizeHintForIndex(tblStandard->model()->index(r, 0)).width());
    }
  }
  // The columns were fitted to their contents just above, so the 12 pixels are added afresh and do
  // not pile up from one Show to the next. With fitted widths of 120, 50 and 40 and a frame of 1,
  // the columns become 132, 62 and 40, and the width is 2 + 234 = 236 before the scroll bar.
  tblStandard->setColumnWidth(0, nameWidth + 12);
  tblStandard->setColumnWidth(1, tblStandard->columnWidth(1) + 12);
  int width = 2 * tblStandard->frameWidth();
  for (int c = 0; c < 3; ++c) {
    width += tblStandard->columnWidth(c);
  }
  // As tall as its rows where there is room (a scroll bar appears only in a low window).
  const int height = 2 * tblStandard->frameWidth() +
                     tblStandard->rowCount() * tblStandard->verticalHeader()->defaultSectionSize();
  // For example, 31 rows of 20 pixels with a frame of 1 give 622. This is only an upper limit, so
  // the table can still shrink and scroll.
  tblStandard->setMaximumHeight(height);
  // Room for the scroll bar a low window needs, so that no column is ever cut.
  tblStandard->setFixedWidth(width + tblStandard->verticalScrollBar()->sizeHint().width());
  emit shown();
}

// Keeps the copy button in the corner. The scroll bar's width is subtracted whether or not the bar
// shows, matching the room Show reserves, so the button does not move when the bar appears. The
// event is passed on, so the table still handles its own resize.
bool TStandardTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tblStandard && event->type() == QEvent::Resize) {
    const int inset = tblStandard->frameWidth() + 1;
    btnCopyStandard->resize(btnCopyStandard->sizeHint());
    btnCopyStandard->move(tblStandard->width() - btnCopyStandard->width() - inset -
                              tblStandard->verticalScrollBar()->sizeHint().width(),
                          inset);
  }
  return QWidget::eventFilter(watched, event);
}

QString TStandardTab::TableText() const {
  QStringList lines;
  for (int r = 0; r < tblStandard->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < 3; ++c) {
      const QTableWidgetItem* item = tblStandard->item(r, c);
      cells << (item ? item->text() : QString());
    }
    // Only trailing empty cells go: a heading becomes its name alone and a row without a unit ends
    // after its value, while an empty cell before a filled one keeps its tab.
    while (!cells.isEmpty() && cells.last().isEmpty()) {
      cells.removeLast();
    }
    lines << cells.join(QLatin1Char('\t'));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace velmora
