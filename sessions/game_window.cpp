#include "sessions/game_window.h"

#include <QVBoxLayout>

#include "platform/charts/time_chart.h"
#include "sessions/mini_session_window.h"
#include "storage/lang.h"

namespace velmora {

TfmTrainingGame::TfmTrainingGame(const TSessionConfig& config, QWidget* parent)
    : TGameSessionWindow(config, parent) {
  setObjectName(QStringLiteral("fmTrainingGame"));
  setWindowTitle(LangText(u"tf_game.caption", QStringLiteral("ЭКГ")));
  EcgTitle = LangText(u"tf_game.chart_ecg.tt", QStringLiteral("ЭКГ"));
  Chart1->SetAxisTitles(LangText(u"tf_game.chart_ecg.lt", QStringLiteral("Амплитуда, мкВ")),
                        LangText(u"tf_game.chart_ecg.bt", QStringLiteral("Время, мин:сек.мс")));
  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(Chart1);
  HideSessionClock(*this);
}

void TfmTrainingGame::ResetDisplay() {
  SetEcgTitle(0);
  Chart1->Clear(Series1);
  Chart1->Clear(Series2);
  Chart1->SetTimeRange(0, Sinterval);
}

bool TfmTrainingGame::ProcessSample(const TSourceItem& sample) {
  const TSampleOutcome o = Engine.Process(sample);
  if (o.Rebased) {
    Chart1->Clear(Series1);
    Chart1->Clear(Series2);
    Chart1->SetTimeRange(0, Sinterval);
  }
  if (o.HasBeat) {
    BeatSound();
    BeatMarker(o.BeatT, o.RValue);
    SetEcgTitle(o.RR);
  }
  SweepPoint(o.T, o.Value);
  return true;
}

void TfmTrainingGame::AfterTick() {
  TGameSessionWindow::AfterTick();
  Chart1->RequestReplot();
}

}  // namespace velmora
