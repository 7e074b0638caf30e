#include "app/examination_workflow.h"

#include "app/record_removal.h"
#include "app/seance_state.h"
#include "examination/examination_layout.h"
#include "examination/examination_status.h"
#include "sessions/core/training_course.h"
#include "storage/lang.h"

namespace velmora {
namespace {

bool IsKind(int kind) {
  return kind == skMonitoring || kind == skTraining || kind == skGame;
}

}  // namespace

TExaminationWorkflow::TExaminationWorkflow(TPatientDatabase& db, TExaminationHost host)
    : db_(db), host_(std::move(host)) {}

std::optional<TSeanceData> TExaminationWorkflow::Create(const TExaminationParticipant& participant,
                                                        const QDateTime& when) {
  QString error;
  std::optional<TSeanceData> added = db_.AddSeance(participant.ID, when, &error);
  if (!added) {
    host_.ShowError(
        LangText(u"mf.msg.addseance",
                 QStringLiteral("Обследование не удалось добавить в папку\n%1\nПричина: %2."))
            .arg(participant.ID, error));
  }
  return added;
}

TExaminationWorkflow::TNewOutcome TExaminationWorkflow::RecordNew(
    const QString& id, const TExaminationParticipant& participant) {
  TNewOutcome outcome;
  const int kind = host_.AskKind();
  outcome.Recorded = IsKind(kind) && Run(id, kind, participant);
  if (!outcome.Recorded) {
    outcome.RolledBack = db_.DeleteSeance(id);  // nothing recorded: it goes again
  }
  return outcome;
}

bool TExaminationWorkflow::Run(const QString& id, int kind,
                               const TExaminationParticipant& participant, int firstSession) {
  const std::optional<TSeanceData> found = db_.FindSeance(id);
  if (!found) {
    QString text =
        LangText(u"mf.msg22", kind == skMonitoring ? QStringLiteral("Не найдены данные: \r\n%s")
                                                   : QStringLiteral("Не найдены данные:\r\n%s"));
    text.replace(QStringLiteral("%s"), id);
    host_.ShowNotFound(text);
    return false;
  }
  // Earlier recordings go only when the operator agrees, each file named; they are
  // deleted only once the session's parameters are given too. Pending review edits are
  // written first, so that the list names every file there will be.
  host_.SaveReview();
  const bool continues = firstSession > 1;
  const TRecordRemoval removal(id);
  if (!continues && removal.MustConfirm() && !host_.ConfirmRemoval(removal.Question())) {
    return false;
  }
  TSessionParameters parameters;
  parameters.FirstSession = firstSession;
  if (!host_.AskParameters(kind, parameters)) {
    return false;
  }
  if (ExaminationStatusOf(found->Status) == TExaminationStatus::Locked) {
    return false;
  }
  // The kind is noted before anything is recorded, so that an interruption can tell it.
  const int dataType = kind - 1;
  const TSaveOutcome started = db_.MarkStarted(id, dataType);
  if (!started.Written) {
    host_.ShowError(LangText(u"mf.msg.started",
                             QStringLiteral("Обследование не удалось начать: отметку о начале не "
                                            "удалось сохранить в папке\n%1\nПричина: %2."))
                        .arg(id, started.Error));
    return false;
  }
  // The review lets go of the examination only when its files are touched: a session that
  // does not start (no device) then leaves the screen as it was.
  if (continues || removal.MustConfirm()) {
    host_.CloseReview();
  }
  QString removeError;
  if (!continues && !removal.Remove(&removeError)) {
    host_.ShowError(LangText(u"mf.msg.restartfailed",
                             QStringLiteral("Записи обследования не удалось удалить; обследование "
                                            "не начато.\nПричина: %1"))
                        .arg(removeError));
    return false;
  }
  const TSessionEnd end = host_.RunSession(kind, id, participant, parameters);
  if (end == TSessionEnd::NotRecorded) {
    return false;
  }
  // A course stopped with sessions left stays interrupted, to be continued.
  if (end == TSessionEnd::Complete) {
    MarkRecorded(id, dataType);
  }
  return true;
}

bool TExaminationWorkflow::StartAgain(const TSeanceData& examination,
                                      const TExaminationParticipant& participant) {
  // The kind that was interrupted starts again; when no note tells it, the operator says.
  int kind = RestartDataType(examination) + 1;
  if (kind == 0) {
    kind = host_.AskKind();
    if (!IsKind(kind)) {
      return false;
    }
  }
  if (kind == skTraining && SeanceStateOf(examination) == TSeanceState::Interrupted) {
    const int done = RecordedSessions(examination.ID);
    if (done >= 1 && done < kExaminationStages && host_.ConfirmContinue &&
        host_.ConfirmContinue(done)) {
      return Run(examination.ID, kind, participant, done + 1);
    }
  }
  return Run(examination.ID, kind, participant);
}

bool TExaminationWorkflow::MarkCompleted(const TSeanceData& examination) {
  if (SeanceStateOf(examination) != TSeanceState::Interrupted) {
    return false;
  }
  return MarkRecorded(examination.ID, CompletedDataType(examination));
}

bool TExaminationWorkflow::MarkRecorded(const QString& id, int dataType) {
  const TSaveOutcome out = db_.MarkRecorded(id, dataType);
  if (!out.Written) {
    host_.ShowError(LangText(u"mf.msg.mark",
                             QStringLiteral("Запись сделана, но отметку о ней не удалось сохранить "
                                            "в папке\n%1\nПричина: %2."))
                        .arg(id, out.Error));
    return false;
  }
  return true;
}

bool TExaminationWorkflow::Delete(const QString& id) {
  // Let go of the record and the notes before their folder goes.
  host_.CloseReview();
  return db_.DeleteSeance(id);
}

std::optional<QString> TExaminationWorkflow::Import(const TExaminationParticipant& participant) {
  return host_.Import(participant);
}

}  // namespace velmora
