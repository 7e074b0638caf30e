/*
 * Shows an interval histogram over coloured norm bands beside a five-row table of results, both
 * filled from the review document. The constructor sets up what stays fixed, such as bands, legend
 * and row labels, and Refresh rereads bars and values whenever the document reports a change.
 * Mouse events of the table pass through eventFilter, which shows the explanation of the label
 * under the mouse in a hint window owned elsewhere. Labels, values and hints all follow the order
 * of kRows.
 */
#include "review/histogram_tab.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/clinical_norms.h"
#include "platform/charts/histogram_chart.h"
#include "review/chart_rules.h"
#include "review/hint_window.h"
#include "review/review_document.h"
#include "storage/lang.h"

namespace velmora {
namespace {

// One table row: `key` picks the value from the document, `id` and `hintId` name the label and the
// hint in the language table, and `def` is the UTF-8 label text passed along with `id`.
struct TRow {
  const char* key;
  const char16_t* id;
  const char* def;
  const char16_t* hintId;
};
// The row count 5 is written out again in the table's construction, its height and three loops, so
// adding or removing a row means changing those too.
const TRow kRows[] = {
    {"Mean", u"svf.params.mean", "RRNN, мс", u"svf.HistTableHint.Mean"},
    {"Pulse", u"svf.params.pulse", "HR, уд./мин.", u"svf.HistTableHint.Pulse"},
    {"X", u"svf.params.x", "ВР, MxDMn, мс", u"svf.HistTableHint.X"},
    {"AModa", u"svf.params.amoda", "AMo, %", u"svf.HistTableHint.AModa"},
    {"IN", u"svf.params.in", "ИН, у.е.", u"svf.HistTableHint.IN"},
};

}  // namespace

// The document and the hint window are held by reference and have to outlive the tab. The value
// cells stay empty until the first Refresh.
THistogramTab::THistogramTab(const ReviewDocument& document, TMyHintWindow& hint, QWidget* parent)
    : QWidget(parent), FDocument(document), FHint(hint) {
  Chart7 = new THistogramChart(this);
  Chart7->setObjectName(QStringLiteral("Chart7"));
  Chart7->SetTitle(
      LangText(u"svf.hist.chart1.tt",
               QStringLiteral("Гистограмма распределения длительностей кардиоинтервалов")));
  Chart7->SetAxisTitles(QString(), LangText(u"svf.hist.chart1.bt", QStringLiteral("Время, мс")));
  // Norm green, strain yellow, risk red, as the legend below says.
  const QColor gradeColors[] = {QColor(0, 255, 0, 102), QColor(255, 255, 0, 102),
                                QColor(255, 0, 0, 51)};
  std::vector<THistogramBand> bands;
  // Grades count from 1, so grade 1 takes gradeColors[0] and grade 3 gradeColors[2]. The array
  // covers just these three grades; a scale with more needs more colours here.
  for (const norms::TBand& band : norms::RRIntervalScale().Bands) {
    bands.push_back({band.From, band.To, gradeColors[band.Grade - 1]});
  }
  Chart7->SetBands(std::move(bands));
  const QString blank = QStringLiteral(" ");
  Chart7->SetLegend(
      {{QColor(0, 255, 0),
        LangText(u"svf.histcolor1", QStringLiteral("Относительная норма")) + blank},
       {QColor(255, 255, 0), LangText(u"svf.histcolor2", QStringLiteral("Напряжение")) + blank},
       {QColor(255, 0, 0), LangText(u"svf.histcolor3", QStringLiteral("Зона риска")) + blank}});
  Chart7->setToolTip(
      LangText(u"svf.btn.copy_to_clipboard", QStringLiteral("Скопировать график в буфер обмена")));

  rvStat2 = new QTableWidget(5, 2, this);
  rvStat2->setObjectName(QStringLiteral("rvStat2"));
  rvStat2->horizontalHeader()->hide();
  rvStat2->verticalHeader()->hide();
  rvStat2->setColumnWidth(0, 130);
  rvStat2->setColumnWidth(1, 70);
  rvStat2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rvStat2->setFixedWidth(130 + 70 + 4);
  rvStat2->setFixedHeight(5 * rvStat2->verticalHeader()->defaultSectionSize() + 4);
  // Without tracking, moves would arrive only while a button is held. The filter goes on the
  // viewport because that is the widget that receives a table's mouse events.
  rvStat2->setMouseTracking(true);
  rvStat2->viewport()->installEventFilter(this);
  QPalette palette = rvStat2->palette();
  for (int r = 0; r < 5; ++r) {
    auto* label = new QTableWidgetItem(LangText(kRows[r].id, QString::fromUtf8(kRows[r].def)));
    label->setForeground(palette.color(QPalette::Link));
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    rvStat2->setItem(r, 0, label);
    // Refresh and TableText use this item without a null check, and a cell never given an item
    // returns null.
    rvStat2->setItem(r, 1, new QTableWidgetItem);
  }
  btnCopyTable =
      new QPushButton(LangText(u"svf.hist.btn1", QStringLiteral("Копировать таблицу")), this);
  btnCopyTable->setObjectName(QStringLiteral("btnCopyTable"));
  connect(btnCopyTable, &QPushButton::clicked, this, [this] {
    if (QClipboard* clipboard = QApplication::clipboard()) {
      clipboard->setText(TableText());
    }
  });

  auto* side = new QVBoxLayout;
  side->addWidget(rvStat2);
  side->addWidget(btnCopyTable);
  side->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Chart7, 1);
  layout->addLayout(side);
  // Drawn again whenever the document is recalculated.
  connect(&FDocument, &ReviewDocument::changed, this, &THistogramTab::Refresh);
}

void THistogramTab::Refresh() {
  const THistogramBars bars = HistogramBars(FDocument);
  Chart7->SetBars(bars.Starts, bars.Heights, 50);
  Chart7->RequestReplot();
  for (int r = 0; r < 5; ++r) {
    rvStat2->item(r, 1)->setText(FDocument.ResultText(kRows[r].key));
  }
}

// Reads the cells rather than the document, so the copy matches what the table shows. Label and
// value are parted by a tab, rows by a line feed, with none after the last row.
QString THistogramTab::TableText() const {
  QStringList lines;
  for (int r = 0; r < 5; ++r) {
    lines << rvStat2->item(r, 0)->text() + QLatin1Char('\t') + rvStat2->item(r, 1)->text();
  }
  return lines.join(QLatin1Char('\n'));
}

// Only observes: the event goes on to the base class in every case, so the table's own mouse
// handling still works.
bool THistogramTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rvStat2->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      const QModelIndex index = rvStat2->indexAt(at);
      const int row = index.isValid() && index.column() == 0 ? index.row() : -1;
      // The hint changes only when the row does; otherwise each small move would restart its fade.
      // Moving from a label to its value cell turns the row into -1, which hides the hint.
      if (row != FHintRow) {
        FHintRow = row;
        // Rows without a text in the language table get no hint.
        const QString text = row >= 0 ? LangText(kRows[row].hintId) : QString();
        if (text.isEmpty()) {
          FHint.HideHint();
        } else {
          const QPoint global = rvStat2->viewport()->mapToGlobal(at);
          // The hint is 300 wide, so its right edge meets the mouse, and starting 10 pixels lower
          // keeps the window clear of the pointer.
          FHint.ActivateHint(global.x() - 300, global.y() + 10, 300, QString(), text);
        }
      }
    } else if (event->type() == QEvent::Leave) {
      // Forgetting the row lets the same label show its hint again when the mouse comes back.
      FHintRow = -1;
      FHint.HideHint();
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace velmora
