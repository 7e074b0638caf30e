#include "sessions/core/session_run.h"

#include <QTimer>

#include "storage/lang.h"

namespace velmora {

QString SilentDeviceText() {
  return LangText(u"tf.common.no_data",
                  QStringLiteral("Нет данных от устройства. Проверьте подключение."));
}

bool TRunResult::Recorded() const {
  return Started && Files.size() == (WithEcg ? 2 : 1);
}

TSessionRun::TSessionRun(std::unique_ptr<TBeatSource> source, const TMonitoringSetup& setup,
                         QObject* parent)
    : QObject(parent), SourcePtr(std::move(source)) {
  Engine.Begin(setup, SourcePtr->Capabilities());
  Timer = new QTimer(this);
  connect(Timer, &QTimer::timeout, this, &TSessionRun::Tick);
}

TSessionRun::~TSessionRun() {
  Finish();
}

bool TSessionRun::Open() {
  Opened = SourcePtr->Open();
  return Opened;
}

void TSessionRun::StartRecording() {
  if (Engine.IsRecorded() || Ended_) {
    return;
  }
  Engine.StartRecording();
  CheckRecorder();
}

void TSessionRun::StartTimer(int intervalMs) {
  Timer->start(intervalMs);
}

void TSessionRun::Tick() {
  if (!Opened || Ended_ || InTick) {
    return;
  }
  InTick = true;
  SourcePtr->Drain(Batch);
  switch (Silence.Tick(Batch.empty())) {
    case TSilenceWatch::TChange::FellSilent:
      emit Problem(TProblem::SilentDevice, SilentDeviceText());
      break;
    case TSilenceWatch::TChange::Resumed:
      emit Problem(TProblem::SilentDevice, QString());
      break;
    case TSilenceWatch::TChange::None:
      break;
  }
  for (const TSourceItem& item : Batch) {
    const TSampleOutcome outcome = Engine.Process(item);
    Trace_.Push(outcome);
    if (outcome.HasBeat) {
      emit Beat(outcome.BeatT, outcome.RR);
    }
    if (outcome.Ended) {
      Ended_ = true;
      break;  // the rest of the batch comes after the end
    }
  }
  if (Ended_) {
    Timer->stop();
    Engine.Close();
  }
  CheckRecorder();
  InTick = false;
  emit Ticked();
  if (Ended_) {
    emit Ended();
  }
}

void TSessionRun::Finish() {
  Timer->stop();
  Engine.Close();
  if (Opened) {
    SourcePtr->Close();
    Opened = false;
  }
}

TRunResult TSessionRun::Result() const {
  TRunResult result;
  result.Started = Engine.IsRecorded();
  result.WithEcg = Engine.Setup.WithEcg && Engine.Capabilities.HasEcg;
  result.Files = Engine.Recorder.Files();
  result.EcgRecords = Engine.Recorder.EcgRecords();
  result.RRRecords = Engine.Recorder.RRRecords();
  result.Problem = Engine.Recorder.Problem();
  return result;
}

void TSessionRun::CheckRecorder() {
  const TSessionRecorder& recorder = Engine.Recorder;
  if (recorder.ProblemCount() == ShownProblems) {
    return;
  }
  ShownProblems = recorder.ProblemCount();
  emit Problem(TProblem::WriteFailure, LangText(u"tf.common.record_error",
                                                QStringLiteral("Данные не записываются в файл %1"))
                                           .arg(recorder.Problem()));
}

}  // namespace velmora
