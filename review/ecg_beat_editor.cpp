/*
 * Draws the beat markers over the ECG chart and turns mouse actions into edits of the
 * ReviewDocument. The chart calls the two paint hooks and sends its mouse signals here. Hovering
 * picks the marker in FMovedRR, a left press freezes that choice for a drag, and a right press
 * stores the interval and marker that the popup actions use later. Beat times are in milliseconds
 * while the chart works in seconds, so conversions by 1000 occur at each crossing. The beats must
 * stay in ascending time order, since the visible range is found by binary search.
 */
#include "review/ecg_beat_editor.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/charts/ecg_review_chart.h"
#include "review/beat_rules.h"
#include "review/review_document.h"
#include "storage/lang.h"

namespace velmora {
namespace {

constexpr int kGrabDistance = 3;  // pixels
const QColor kExcludedLabel{0xFF, 0xBF, 0xBF};
const QColor kNormalLabel{0xFF, 0xFF, 0xBF};
const QColor kSuspiciousFill{0xFF, 0xFF, 0x00};

double TimeMs(const TRRData& beat) {
  return static_cast<double>(beat.Rtime);
}

}  // namespace

// The chart is the QObject parent and so deletes the editor, while the document is kept by
// reference and has to outlive its use here.
TEcgBeatEditor::TEcgBeatEditor(ReviewDocument& document, TEcgReviewChart& chart)
    : QObject(&chart), FDocument(document), FChart(chart) {
  FMenu = new QMenu(&chart);
  FMenu->setObjectName(QStringLiteral("PopupMenu1"));
  N1 = FMenu->addAction(LangText(u"svf.pm1", QStringLiteral("Исключить из обработки RR-интервал")));
  N2 = FMenu->addAction(LangText(u"svf.pm2", QStringLiteral("Включить в обработку RR-интервал")));
  N3 = FMenu->addAction(LangText(u"svf.pm3", QStringLiteral("Вставить новый маркер R-зубца")));
  N4 = FMenu->addAction(LangText(u"svf.pm4", QStringLiteral("Удалить маркер R-зубца")));
  N1->setObjectName(QStringLiteral("N1"));
  N2->setObjectName(QStringLiteral("N2"));
  N3->setObjectName(QStringLiteral("N3"));
  N4->setObjectName(QStringLiteral("N4"));
  connect(N1, &QAction::triggered, this, [this] { FDocument.SetExcluded(FMenuRR, true); });
  connect(N2, &QAction::triggered, this, [this] { FDocument.SetExcluded(FMenuRR, false); });
  // FXM is the column of the last mouse event seen; a column at 12.345 s inserts a beat at 12345
  // ms.
  connect(N3, &QAction::triggered, this,
          [this] { FDocument.InsertBeat(FChart.PixelToTime(FXM) * 1000.0); });
  connect(N4, &QAction::triggered, this, [this] { FDocument.DeleteBeat(FMenuRR1); });
  // FMenuRR and FMenuRR1 are left as they are, because the chosen action may run after the menu
  // has begun to hide and still reads them.
  connect(FMenu, &QMenu::aboutToHide, this, [this] { FPMVisible = false; });

  chart.SetUnderlay([this](QPainter& p, const QRect& area) { PaintUnder(p, area); });
  chart.SetOverlay([this](QPainter& p, const QRect& area) { PaintOver(p, area); });
  connect(&chart, &TEcgReviewChart::mousePressed, this, &TEcgBeatEditor::MousePress);
  connect(&chart, &TEcgReviewChart::mouseMoved, this, &TEcgBeatEditor::MouseMove);
  connect(&chart, &TEcgReviewChart::mouseReleased, this, &TEcgBeatEditor::MouseRelease);
  connect(&document, &ReviewDocument::beatsMoved, &chart, &TEcgReviewChart::RepaintOverlay);
}

// Indices kept from the previous recording would point at unrelated beats in the new list.
void TEcgBeatEditor::Reset() {
  FIsDown = false;
  FDragged = false;
  FMovedRR = -1;
  FMenuRR = -1;
  FMenuRR1 = -1;
}

// The index is not checked, so callers must pass one inside the beat list. A beat at 2500 ms is
// looked up at 2.5 s.
double TEcgBeatEditor::BeatColumn(int index) const {
  return FChart.TimeToPixel(TimeMs(FDocument.Beats()[static_cast<std::size_t>(index)]) / 1000.0);
}

std::pair<int, int> TEcgBeatEditor::VisibleBeats() const {
  const TRRList& beats = FDocument.Beats();
  const QRect area = FChart.PlotArea();
  // The margin of 4 pixels on both sides keeps a marker just outside the plot within reach of
  // BeatNear. With beats at 1000, 2000, 3000 and 4000 ms and a range of 1500 to 2500, the searches
  // give indices 1 and 2, and the widening below makes that 0 and 3, so beats 0, 1 and 2 are
  // returned.
  const double from = FChart.PixelToTime(area.left() - kGrabDistance - 1) * 1000.0;
  const double to = FChart.PixelToTime(area.right() + kGrabDistance + 1) * 1000.0;
  auto less = [](const TRRData& b, double t) { return TimeMs(b) < t; };
  auto first = std::lower_bound(beats.begin(), beats.end(), from, less);
  auto last = std::lower_bound(first, beats.end(), to, less);
  // One beyond each edge, so intervals crossing an edge are drawn too.
  if (first != beats.begin()) {
    --first;
  }
  if (last != beats.end()) {
    ++last;
  }
  return {static_cast<int>(first - beats.begin()), static_cast<int>(last - beats.begin())};
}

int TEcgBeatEditor::BeatNear(double x) const {
  const auto [first, last] = VisibleBeats();
  for (int i = first; i < last; ++i) {
    // The lower index wins when two markers are in reach, even if the other is closer: with
    // columns 100 and 104, x = 103 gives the first.
    if (std::abs(BeatColumn(i) - x) <= kGrabDistance) {
      return i;
    }
  }
  return -1;
}

void TEcgBeatEditor::PaintUnder(QPainter& painter, const QRect& area) const {
  const TRRList& beats = FDocument.Beats();
  const auto [first, last] = VisibleBeats();
  // A flag on beat k describes the interval from k to k + 1, so the loop stops one short of the
  // end.
  for (int k = first; k + 1 < last; ++k) {
    if (beats[static_cast<std::size_t>(k)].IsYellow) {
      const double a = BeatColumn(k);
      const double b = BeatColumn(k + 1);
      painter.fillRect(QRectF(a, area.top(), b - a, area.height()), kSuspiciousFill);
    }
  }
}

void TEcgBeatEditor::PaintOver(QPainter& painter, const QRect& area) const {
  const TRRList& beats = FDocument.Beats();
  const auto [first, last] = VisibleBeats();
  painter.setPen(QPen(Qt::black, 1));
  QFont font = painter.font();
  font.setPointSize(7);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const QString ms = LangText(u"svf.rr.ms", QStringLiteral(" мс)"));
  const int top = area.top();
  for (int k = first; k < last; ++k) {
    const int x = static_cast<int>(std::lround(BeatColumn(k)));
    painter.drawLine(x, top, x, area.bottom());
    // The recording's last beat starts no interval and gets just its line. The test uses the whole
    // list, not the visible range, so an interval running off the screen is still labelled.
    if (k + 1 >= static_cast<int>(beats.size())) {
      continue;
    }
    const int next = static_cast<int>(std::lround(BeatColumn(k + 1)));
    // Numbering starts at 1 and the closing bracket comes from the language text: the first
    // interval at 812.4 ms reads "1 (812 мс)".
    const QString label =
        QString::number(k + 1) + QStringLiteral(" (") +
        QString::number(std::llround(IntervalMs(beats, static_cast<std::size_t>(k)))) + ms;
    const QRect box(x + 7, top + 2, metrics.horizontalAdvance(label) + 2, metrics.height());
    painter.fillRect(box, beats[static_cast<std::size_t>(k)].IsBad ? kExcludedLabel : kNormalLabel);
    painter.drawText(box, Qt::AlignCenter, label);
    const int y = top + 20;
    const int a = x + 1;
    const int b = next - 1;
    // Neighbours too close together get no arrow: columns 100 and 102 give a = b = 101.
    if (b > a) {
      painter.drawLine(a, y, b, y);
      painter.drawLine(a, y, a + 3, y - 3);
      painter.drawLine(a, y, a + 3, y + 3);
      painter.drawLine(b, y, b - 3, y - 3);
      painter.drawLine(b, y, b - 3, y + 3);
    }
  }
}

void TEcgBeatEditor::MousePress(QMouseEvent* event) {
  FXM = event->pos().x();
  if (event->button() == Qt::LeftButton) {
    FIsDown = true;
    FDragged = false;
    // The marker was chosen by the last hover. Its time before the drag is kept because FinishMove
    // needs it once live moves have overwritten the beat.
    if (FMovedRR >= 0 && FMovedRR < static_cast<int>(FDocument.Beats().size())) {
      FDragOrigin = TimeMs(FDocument.Beats()[static_cast<std::size_t>(FMovedRR)]);
    }
    return;
  }
  if (event->button() != Qt::RightButton) {
    return;
  }
  const TRRList& beats = FDocument.Beats();
  FMenuRR = -1;
  const auto [first, last] = VisibleBeats();
  for (int k = first; k + 1 < last; ++k) {
    // Both ends count as inside, so a click exactly on a shared marker selects the interval to its
    // left.
    if (BeatColumn(k) <= FXM && FXM <= BeatColumn(k + 1)) {
      FMenuRR = k;
      break;
    }
  }
  FMenuRR1 = BeatNear(FXM);
  const bool haveInterval = FMenuRR >= 0;
  N1->setVisible(haveInterval);
  N2->setVisible(haveInterval);
  // haveInterval is tested first so that an index of -1 never reaches the list.
  N1->setEnabled(haveInterval && !beats[static_cast<std::size_t>(FMenuRR)].IsBad);
  N2->setEnabled(haveInterval && beats[static_cast<std::size_t>(FMenuRR)].IsBad);
  N4->setVisible(FMenuRR1 >= 0);
  // While this is set, MouseMove does not drag a marker.
  FPMVisible = true;
  FMenu->popup(event->globalPosition().toPoint());
}

void TEcgBeatEditor::MouseMove(QMouseEvent* event) {
  const int x = event->pos().x();
  FXM = x;
  const TRRList& beats = FDocument.Beats();
  if (FIsDown && !FPMVisible && FMovedRR >= 0 && FMovedRR < static_cast<int>(beats.size())) {
    const QRect area = FChart.PlotArea();
    // The marker stays at least one pixel from its neighbours, which preserves the time order:
    // neighbours at 100 and 140 allow 101 to 139. The first beat is bounded by the plot's left
    // edge, the last by the end of the ECG or, without one, by the plot's right edge.
    double lowest = FMovedRR > 0 ? BeatColumn(FMovedRR - 1) + 1 : area.left() + 1;
    double highest = FMovedRR + 1 < static_cast<int>(beats.size())
                         ? BeatColumn(FMovedRR + 1) - 1
                         : (FDocument.HasEcg() ? FChart.TimeToPixel(FDocument.Ecg().Time.back()) - 1
                                               : area.right() - 1);
    if (highest < lowest) {
      return;  // no room between the neighbours at this zoom
    }
    const double column = std::clamp(static_cast<double>(x), lowest, highest);
    FDocument.MoveBeatLive(FMovedRR, FChart.PixelToTime(column) * 1000.0);
    FDragged = true;
    return;
  }
  // With the button held on empty space, passing over a marker must not pick it up.
  if (FIsDown) {
    return;
  }
  FMovedRR = BeatNear(x);
  FChart.setCursor(FMovedRR >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TEcgBeatEditor::MouseRelease(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    return;
  }
  FIsDown = false;
  if (FPMVisible) {
    FMovedRR = -1;
    return;
  }
  // A click without movement leaves FDragged false and so reports no edit. A real drag made many
  // live moves but is finished by one call carrying its starting time.
  if (FDragged && FMovedRR >= 0) {
    FDragged = false;
    FDocument.FinishMove(FMovedRR, FDragOrigin);
  }
}

}  // namespace velmora
