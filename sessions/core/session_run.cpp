#include "sessions/core/session_run.h"

#include <QTimer>

#include "sessions/core/session_recorder.h"
#include "storage/lang.h"

namespace velmora {

QString SilentDeviceText() {
  return LangText(u"tf.common.no_data",
                  QStringLiteral("Нет данных от устройства. Проверьте подключение."));
}

TSessionRun::TSessionRun(std::unique_ptr<TBeatSource> source, std::unique_ptr<TSessionMode> mode,
                         QObject* parent)
    : QObject(parent),
      SourcePtr(std::move(source)),
      ModePtr(std::move(mode)),
      Caps(SourcePtr->Capabilities()) {
  Timer = new QTimer(this);
  connect(Timer, &QTimer::timeout, this, &TSessionRun::Tick);
}

TSessionRun::TSessionRun(std::unique_ptr<TBeatSource> source, const TMonitoringSetup& setup,
                         QObject* parent)
    : TSessionRun(std::move(source), nullptr, parent) {
  ModePtr = std::make_unique<TMonitoringEngine>(setup, Caps);
}

TSessionRun::~TSessionRun() {
  Finish();
}

bool TSessionRun::Open() {
  Opened = SourcePtr->Open();
  return Opened;
}

void TSessionRun::StartRecording() {
  if (ModePtr->Recording() || Ended_) {
    return;
  }
  ModePtr->StartRecording();
  CheckProblems();
}

void TSessionRun::StartTimer(int intervalMs) {
  Timer->start(intervalMs);
}

void TSessionRun::Tick() {
  if (!Opened || Ended_ || InTick) {
    return;
  }
  InTick = true;
  if (ModePtr->BeforeRead() == TSessionMode::TTickStart::End) {
    CheckProblems();
    InTick = false;
    End();
    return;
  }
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
  bool over = false;
  bool stageEnded = false;
  for (const TSourceItem& item : Batch) {
    const TSampleOutcome outcome = ModePtr->Process(item);
    Trace_.Push(outcome);
    if (outcome.HasBeat) {
      LastRR_ = outcome.RR;
      emit Beat(outcome.BeatT, outcome.RR);
    }
    if (outcome.Ended) {
      // The rest of the batch comes after the end of the stage.
      stageEnded = true;
      over = ModePtr->StageEnded();
      break;
    }
  }
  if (!stageEnded) {
    if (const auto feedback = ModePtr->TickFeedback()) {
      emit Feedback(*feedback);
    }
  }
  CheckProblems();
  InTick = false;
  emit Ticked();
  if (over) {
    End();
  } else if (stageEnded) {
    emit StageEnded();
  }
}

void TSessionRun::End() {
  Ended_ = true;
  Timer->stop();
  ModePtr->CloseFiles();
  emit Ended();
}

void TSessionRun::Finish() {
  Timer->stop();
  ModePtr->CloseFiles();
  if (Opened) {
    SourcePtr->Close();
    Opened = false;
  }
}

void TSessionRun::CheckProblems() {
  const TSessionRecorder& recorder = ModePtr->Records();
  if (recorder.ProblemCount() != ShownProblems) {
    ShownProblems = recorder.ProblemCount();
    emit Problem(
        TProblem::WriteFailure,
        LangText(u"tf.common.record_error", QStringLiteral("Данные не записываются в файл %1"))
            .arg(recorder.Problem()));
  }
  const QString peer = ModePtr->PeerProblem();
  if (peer != ShownPeerProblem) {
    ShownPeerProblem = peer;
    emit Problem(TProblem::PeerLost, peer);
  }
}

}  // namespace velmora
