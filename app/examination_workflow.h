#pragma once

// The examination workflow without widgets: create an examination, run a session on it,
// mark it recorded or roll a new one back, start an interrupted one again or take it as
// it is, delete it, import one. Every step is given the participant explicitly; the
// operator's answers, the session windows and the review come in through TExaminationHost
// (the main window's dialogs, or a test's answers).

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

#include "app/patient_database.h"
#include "app/session_launcher.h"
#include "storage/seance_data.h"

namespace velmora {

// The participant an examination belongs to: his folder and his saved identifier.
struct TExaminationParticipant {
  QString ID;
  QString Name;
};

struct TExaminationHost {
  // The session kind (skMonitoring, skTraining, skGame); anything else is a cancel.
  std::function<int()> AskKind;
  // Yes to deleting earlier recordings (the question names every file).
  std::function<bool(const QString& question)> ConfirmRemoval;
  // The session's parameters; false when cancelled.
  std::function<bool(int kind, TSessionParameters& parameters)> AskParameters;
  // Runs the session window; how the session ended.
  std::function<TSessionEnd(int kind, const QString& examinationID,
                            const TExaminationParticipant& participant,
                            const TSessionParameters& parameters)>
      RunSession;
  // Whether a course stopped after the given number of sessions goes on with the next.
  std::function<bool(int recordedSessions)> ConfirmContinue;
  // The import dialog for the participant; the new examination's ID, none when cancelled.
  std::function<std::optional<QString>(const TExaminationParticipant& participant)> Import;
  // The review writes its pending edits / lets go of the examination it shows.
  std::function<void()> SaveReview;
  std::function<void()> CloseReview;
  std::function<void(const QString& text)> ShowError;
  std::function<void(const QString& text)> ShowNotFound;
};

class TExaminationWorkflow {
 public:
  TExaminationWorkflow(TPatientDatabase& db, TExaminationHost host);

  // A new examination of `participant` dated `when`; none when it could not be made (told).
  std::optional<TSeanceData> Create(const TExaminationParticipant& participant,
                                    const QDateTime& when);
  // The session of a new examination: the operator picks the kind and it runs. True when
  // it recorded; otherwise the examination is deleted again (RolledBack tells whether).
  struct TNewOutcome {
    bool Recorded = false;
    bool RolledBack = false;
  };
  TNewOutcome RecordNew(const QString& id, const TExaminationParticipant& participant);
  // Runs a session of `kind` on the examination `id`: earlier recordings go only when the
  // operator agrees, once the parameters are given too; the kind is noted before the run
  // and the examination marked recorded after it, unless a course was stopped with sessions
  // left (it stays interrupted). firstSession > 1 continues such a course: nothing is
  // deleted. True when it recorded.
  bool Run(const QString& id, int kind, const TExaminationParticipant& participant,
           int firstSession = 1);
  // Starts `examination` again with the kind that was interrupted (asked when not known); an
  // interrupted training course goes on with its next session when the operator agrees.
  // True when it recorded.
  bool StartAgain(const TSeanceData& examination, const TExaminationParticipant& participant);
  // An interrupted examination taken as it is: marked recorded with the kind it was
  // recording. False when it is not interrupted or the mark could not be written (told).
  bool MarkCompleted(const TSeanceData& examination);
  bool Delete(const QString& id);
  // A beats-only examination imported from a file of RR intervals; its ID, none when
  // cancelled.
  std::optional<QString> Import(const TExaminationParticipant& participant);

 private:
  // Stores the examination as recorded, of `dataType`; a failure is told.
  bool MarkRecorded(const QString& id, int dataType);

  TPatientDatabase& db_;
  TExaminationHost host_;
};

}  // namespace velmora
