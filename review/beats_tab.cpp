/*
 * Builds the tab with the ECG, rhythmogram and scatter charts and keeps it in step with the review
 * document. Document signals drive the content: loading resets the samples and the time window, a
 * change redraws the beat charts, and changed samples reload the ECG. Scrolling and zooming go
 * through the viewport, which is then applied to the chart, the scroll bar steps and the time
 * label in one place. The amplitude boxes act on the ECG chart alone.
 */
#include "review/beats_tab.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/charts/ecg_review_chart.h"
#include "platform/charts/rhythmogram_chart.h"
#include "platform/charts/scatter_chart.h"
#include "review/beat_rules.h"
#include "review/ecg_beat_editor.h"
#include "review/review_colors.h"
#include "review/review_document.h"
#include "storage/lang.h"

namespace velmora {

TBeatsTab::TBeatsTab(ReviewDocument& document, QWidget* parent)
    : QWidget(parent), FDocument(document) {
  auto* top = new QHBoxLayout;
  auto addSpin = [&](const char16_t* id, const QString& def, int value) {
    auto* label = new QLabel(LangText(id, def), this);
    auto* spin = new QSpinBox(this);
    // The range has to come before the value: a spin box starts with 0 to 99 and would clamp -800
    // to 0.
    spin->setRange(-100000, 100000);
    spin->setSingleStep(50);
    spin->setValue(value);
    spin->setSuffix(QStringLiteral(" ") + LangText(u"svf.unit.uv", QStringLiteral("мкВ")));
    label->setBuddy(spin);
    top->addWidget(label);
    top->addWidget(spin);
    top->addSpacing(12);
    return spin;
  };
  seMin = addSpin(u"svf.rr.l1", QStringLiteral("ЭКГ, минимум"), -800);
  seMin->setObjectName(QStringLiteral("seMin"));
  seMax = addSpin(u"svf.rr.l2", QStringLiteral("ЭКГ, максимум"), 800);
  seMax->setObjectName(QStringLiteral("seMax"));
  auto addButton = [&](const char* name, const char16_t* id, const QString& def,
                       const char16_t* hintId, const QString& hint) {
    auto* button = new QPushButton(LangText(id, def), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(LangText(hintId, hint));
    top->addWidget(button);
    return button;
  };
  top->addStretch(1);
  sbInvertECG = addButton("sbInvertECG", u"svf.rr.btn1", QStringLiteral("Инверт. ЭКГ"),
                          u"svf.rr.btn1.hint", QStringLiteral("Отобразить зеркально ЭКГ"));
  btnRecalcRR = addButton("btnRecalcRR", u"svf.rr.btn2", QStringLiteral("Пересчитать RR"),
                          u"svf.rr.btn2.hint", QStringLiteral("Пересчитать RR-интервалы"));
  btnCorrectArtefacts = addButton(
      "btnCorrectArtefacts", u"art.btn", QStringLiteral("Исправить артефакты…"), u"art.btn.hint",
      QStringLiteral("Найти эктопические, пропущенные, лишние и смещённые удары и исправить их"));
  sbSave = addButton("sbSave", u"svf.rr.btn3", QStringLiteral("Сохранить изменения"),
                     u"svf.rr.btn3.hint", QStringLiteral("Сохранить изменение RR-интервалов"));
  // Nothing is modified yet; from here on the document's modifiedChanged signal switches the
  // button.
  sbSave->setEnabled(false);

  Chart1 = new TEcgReviewChart(this);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Chart1->SetTitle(LangText(u"svf.rr.chart1.tt", QStringLiteral("ЭКГ")));
  Chart1->SetAxisTitles(LangText(u"svf.rr.chart1.lt", QStringLiteral("Амплитуда, мкВ")),
                        LangText(u"svf.rr.chart1.bt", QStringLiteral("Время, мин:сек")));
  Chart1->setToolTip(
      LangText(u"svf.btn.copy_to_clipboard", QStringLiteral("Скопировать график в буфер обмена")));
  // The editor takes the chart by reference, so Chart1 must be created first.
  FEditor = new TEcgBeatEditor(document, *Chart1);

  ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
  ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
  sbZoomIn = new QToolButton(this);
  sbZoomIn->setObjectName(QStringLiteral("sbZoomIn"));
  sbZoomIn->setText(QStringLiteral("+"));
  sbZoomOut = new QToolButton(this);
  sbZoomOut->setObjectName(QStringLiteral("sbZoomOut"));
  sbZoomOut->setText(QStringLiteral("−"));
  PanelTime = new QLabel(this);
  PanelTime->setObjectName(QStringLiteral("PanelTime"));
  // Keeps the scroll row from shifting as the time text changes, as long as the text fits this
  // width.
  PanelTime->setMinimumWidth(170);
  PanelTime->setAlignment(Qt::AlignCenter);
  PanelTime->setFrameShape(QFrame::StyledPanel);
  // The right button belongs to the beat menu, so the ECG chart copies from a button.
  sbCopyECG = new QToolButton(this);
  sbCopyECG->setObjectName(QStringLiteral("sbCopyECG"));
  sbCopyECG->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  sbCopyECG->setToolTip(
      LangText(u"svf.btn.copy_to_clipboard", QStringLiteral("Скопировать график в буфер обмена")));
  connect(sbCopyECG, &QToolButton::clicked, Chart1, &TEcgReviewChart::CopyToClipboard);
  auto* scrollRow = new QHBoxLayout;
  // The stretch of 1 gives the scroll bar all spare width in the row.
  scrollRow->addWidget(ScrollBar1, 1);
  scrollRow->addWidget(PanelTime);
  scrollRow->addWidget(sbZoomOut);
  scrollRow->addWidget(sbZoomIn);
  scrollRow->addWidget(sbCopyECG);

  Chart3 = new TRhythmogramChart(this);
  Chart3->setObjectName(QStringLiteral("Chart3"));
  Chart3->SetTitle(LangText(u"svf.rr.chart2.tt", QStringLiteral("Кардиоинтервалограмма")));
  Chart3->SetAxisTitles(
      LangText(u"svf.rr.chart2.lt", QStringLiteral("Длительность кардиоинтервала, мс")),
      LangText(u"svf.rr.chart2.bt", QStringLiteral("Порядковый номер кардиоинтервала")));
  Chart5 = new TScatterChart(this);
  Chart5->setObjectName(QStringLiteral("Chart5"));
  Chart5->SetTitle(LangText(u"svf.rr.chart3.tt", QStringLiteral("Скаттерограмма")));

  auto* ecgBox = new QWidget(this);
  auto* ecgLayout = new QVBoxLayout(ecgBox);
  ecgLayout->setContentsMargins(0, 0, 0, 0);
  ecgLayout->addWidget(Chart1, 1);
  ecgLayout->addLayout(scrollRow);
  auto* lower = new QSplitter(Qt::Horizontal, this);
  lower->addWidget(Chart3);
  lower->addWidget(Chart5);
  // Stretch factors address widgets by index, so they are set after both charts are in the
  // splitter; spare width is shared 3 to 1 in favour of the rhythmogram.
  lower->setStretchFactor(0, 3);
  lower->setStretchFactor(1, 1);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(ecgBox);
  split->addWidget(lower);
  split->setStretchFactor(0, 5);
  split->setStretchFactor(1, 4);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(split, 1);

  // Connected after the boxes got their starting values, so building the tab triggers no amplitude
  // updates until the explicit call at the end.
  connect(seMin, &QSpinBox::valueChanged, this, &TBeatsTab::AmplitudeChanged);
  connect(seMax, &QSpinBox::valueChanged, this, &TBeatsTab::AmplitudeChanged);
  connect(ScrollBar1, &QScrollBar::valueChanged, this, &TBeatsTab::SetScrollPosition);
  connect(sbZoomIn, &QToolButton::clicked, this, &TBeatsTab::ZoomIn);
  connect(sbZoomOut, &QToolButton::clicked, this, &TBeatsTab::ZoomOut);
  // Brings the clicked interval into view on the ECG. Interval numbers start at 1, so number 5
  // means the beat at index 4, whose time is converted from ms to seconds. Moving the scroll bar,
  // not the viewport, lets valueChanged do the rest and keeps the two in agreement.
  connect(Chart3, &TRhythmogramChart::intervalClicked, this, [this](double number) {
    const int beat = static_cast<int>(number) - 1;
    const TRRList& beats = FDocument.Beats();
    // Guards the index, as a click may carry a number outside the current list.
    if (beat >= 0 && beat < static_cast<int>(beats.size())) {
      ScrollBar1->setValue(FViewport.PositionForTime(
          static_cast<double>(beats[static_cast<std::size_t>(beat)].Rtime) / 1000.0));
    }
  });
  connect(&document, &ReviewDocument::modifiedChanged, sbSave, &QWidget::setEnabled);
  // The tab follows the document: a new recording, a recalculation, inverted values.
  connect(&document, &ReviewDocument::loaded, this, &TBeatsTab::ShowRecording);
  connect(&document, &ReviewDocument::changed, this, &TBeatsTab::Refresh);
  connect(&document, &ReviewDocument::samplesChanged, this, &TBeatsTab::RefreshSamples);
  // Gives the chart its initial amplitude, because the starting values were set before the boxes
  // were connected.
  AmplitudeChanged();
}

// Prepares the tab for a newly loaded recording and returns to its start. The order matters: the
// viewport needs the new range before ApplyWindow reads from it. The rhythmogram and scatter plot
// are left to Refresh.
void TBeatsTab::ShowRecording() {
  FEditor->Reset();
  if (FDocument.HasEcg()) {
    Chart1->SetSamples(FDocument.Ecg().Time, FDocument.Ecg().Value);
  } else if (!FDocument.Beats().empty()) {
    // Two points at the ends, so the time axis spans a beats-only recording.
    Chart1->SetSamples({0.0, FDocument.LastSampleTime()}, {0.0, 0.0});
  } else {
    Chart1->ClearSamples();
  }
  // One scroll step is one sample when there is an ECG, and one millisecond up to the last beat
  // when there are only beats. So 30000 samples give a range of 30000, and a last beat at 60000 ms
  // gives 60000; an empty recording gives 0, which disables the bar.
  const int range =
      FDocument.HasEcg()
          ? static_cast<int>(FDocument.Ecg().Time.size())
          : (FDocument.Beats().empty() ? 0
                                       : static_cast<int>(std::lround(
                                             static_cast<double>(FDocument.Beats().back().Rtime))));
  FViewport.Reset(FDocument.LastSampleTime(), range);
  // False only for a recording with beats but no ECG, where there are no samples to detect beats
  // in or to invert.
  const bool canRecalculate = FDocument.HasEcg() || FDocument.Beats().empty();
  btnRecalcRR->setVisible(canRecalculate);
  // Three beats make two intervals, the fewest that can be compared with each other.
  btnCorrectArtefacts->setEnabled(FDocument.Beats().size() >= 3);
  sbInvertECG->setVisible(canRecalculate);
  {
    // Without the block, a new range could clamp the old position, say 5000 down to 3000, and send
    // it to SetScrollPosition halfway through the reset. ApplyWindow below updates the display
    // once instead.
    const QSignalBlocker block(ScrollBar1);
    ScrollBar1->setEnabled(range > 0);
    ScrollBar1->setRange(0, range);
    ScrollBar1->setValue(0);
  }
  ApplyWindow();
}

// Rebuilds the rhythmogram and scatter data from the whole beat list after any change to it. The
// ECG samples stay as they are, and that chart is merely redrawn.
void TBeatsTab::Refresh() {
  const TRRList& beats = FDocument.Beats();
  const auto points = RhythmogramPoints(beats, QStringLiteral("№ %1"),
                                        LangText(u"svf.rr.tip2", QStringLiteral("RR=%1 мс")));
  std::vector<TColouredPoint> coloured;
  coloured.reserve(points.size());
  for (const TRhythmogramPoint& p : points) {
    // Colours are resolved here, so the beat rules deal in statuses and stay free of display
    // details.
    coloured.push_back({p.Number, p.Length, IntervalStatusColor(p.SegmentStatus), p.Tip});
  }
  Chart3->SetPoints(std::move(coloured), static_cast<double>(beats.size()));
  // The limits equal the bounds ScatterSeries filters by, in seconds; change them together, or
  // kept points may fall outside the given range.
  Chart5->SetSeries(ScatterSeries(beats), 0.3, 1.7);
  Chart1->ReplotNow();
  Chart3->RequestReplot();
  Chart5->RequestReplot();
}

// Reached through the scroll bar's valueChanged, which makes the bar the common route for dragging
// and for clicks on the rhythmogram.
void TBeatsTab::SetScrollPosition(int position) {
  FViewport.SetPosition(position);
  ApplyWindow();
}

void TBeatsTab::ZoomIn() {
  // Changing the interval also changes the scroll steps, so ApplyWindow has to follow.
  FViewport.ZoomIn();
  ApplyWindow();
}

void TBeatsTab::ZoomOut() {
  FViewport.ZoomOut();
  ApplyWindow();
}

void TBeatsTab::RefreshSamples() {
  // A recording without an ECG keeps the two placeholder points from ShowRecording, which hold the
  // time axis open.
  if (FDocument.HasEcg()) {
    Chart1->SetSamples(FDocument.Ecg().Time, FDocument.Ecg().Value);
  }
  Chart1->ReplotNow();
}

// Sets both limits as one change; note that the maximum comes first. Fractions are cut towards
// zero, so 812.7 becomes 812, and the boxes clamp to their own range.
void TBeatsTab::SetupAxis(double maximum, double minimum) {
  // Each setValue may emit valueChanged while the other box still holds its old limit. Going from
  // -800...800 to -2000...-1000 would otherwise show a minimum of -800 with a maximum of -1000 for
  // a moment.
  FIsSetup = true;
  seMax->setValue(static_cast<int>(maximum));
  seMin->setValue(static_cast<int>(minimum));
  FIsSetup = false;
  // Called directly because the signals were ignored above, and none is sent when a value stays
  // the same.
  AmplitudeChanged();
}

// Copies the viewport's state to the widgets that show it. Whatever changes the viewport must call
// this afterwards, or the chart, the scroll steps and the time text disagree.
void TBeatsTab::ApplyWindow() {
  ScrollBar1->setSingleStep(FViewport.LineStep());
  ScrollBar1->setPageStep(FViewport.PageStep());
  Chart1->SetWindow(FViewport.Start(), FViewport.TimeInterval());
  PanelTime->setText(FViewport.PanelText());
  Chart1->RequestReplot();
}

void TBeatsTab::AmplitudeChanged() {
  if (FIsSetup) {
    return;
  }
  // Reads both boxes whichever of them changed, so the chart receives a complete pair.
  Chart1->SetAmplitude(seMin->value(), seMax->value());
  Chart1->RequestReplot();
}

}  // namespace velmora
