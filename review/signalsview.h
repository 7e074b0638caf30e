#pragma once

// `TfmSignalsview`: the review frame. It hosts the tabs and asks the operator's questions
// (the inversion, the recalculation's detector, the save, the artefact warning when the
// first tab is left); what the answers do to the recording, its files and the database is
// TReviewSession's, and the tabs follow its document.

#include <QWidget>
#include <functional>
#include <optional>

#include "review/export_review.h"
#include "review/review_document.h"
#include "review/review_session.h"

class QAction;
class QLabel;
class QTabWidget;
class QToolButton;

namespace velmora {

class TDB;
class TBeatsTab;
class THistogramTab;
class TIndexesTab;
class TMyHintWindow;
class TParticipantBodySource;
class TSpectrumTab;
class TStandardTab;
class TStatisticsTab;
struct TReportCard;

class TfmSignalsview : public QWidget {
  Q_OBJECT

 public:
  explicit TfmSignalsview(QWidget* parent = nullptr, const QString& resFolder = QString());
  ~TfmSignalsview() override;

  void SetDatabase(TDB* db);
  void SetBodySource(const TParticipantBodySource* source);
  void SetCardSource(std::function<TReportCard()> source);
  // The card's values changed or were hidden or shown: the report is filled again.
  void CardChanged();

  void SetSessionID(const QString& sessionID);
  // Stores IgnoreInvalidRR and, when modified, the beats (asking first with showMessage).
  // False when a save was attempted and failed; the edits then stay pending.
  bool SaveChanges(bool showMessage);
  void Recalculate();
  void Clear();
  void SetupAxis(double maximum, double minimum);
  bool IsModified() const { return FSession.Document().IsModified(); }

  // The buttons' actions (also for tests, which answer the questions).
  void InvertEcg();
  void CorrectArtefacts();
  void RecalculateBeats();
  // Export: asks for the file (named after the participant and the date), then writes it.
  void Export(TExportFormat format);
  // Writes the export to `file`; a failure is shown as a message. False then.
  bool ExportTo(TExportFormat format, const QString& file);

  ReviewDocument& Document() { return FSession.Document(); }
  TReviewSession& Session() { return FSession; }
  const QString& PrevSessionID() const { return FPrevSessionID; }
  bool CanMonitorInvalidRR() const { return FCanMonitorInvalidRR; }
  TMyHintWindow& HintWindow() const { return *FHint; }

  QTabWidget* sPageControl1 = nullptr;
  TBeatsTab* sTabSheet1 = nullptr;
  TSpectrumTab* tsSpectrum = nullptr;
  THistogramTab* sTabSheet7 = nullptr;
  TIndexesTab* tsintIndexes = nullptr;
  TStatisticsTab* tsECGResults = nullptr;
  TStandardTab* tsStandard = nullptr;
  QToolButton* tbExport = nullptr;
  QAction* actExportEdf = nullptr;
  QAction* actExportCsv = nullptr;
  QLabel* lblLoadProblems = nullptr;

 private:
  void DocumentChanged();
  void ShowLoadProblems();
  void TabChanged(int index);
  bool ConfirmArtefacts();
  // The detector dialog: the chosen detector, none when cancelled.
  std::optional<TDetectorChoice> AskDetector();

  TReviewSession FSession;
  ReviewDocument& FDocument = FSession.Document();
  TMyHintWindow* FHint = nullptr;
  std::function<TReportCard()> FCardSource;
  QString FPrevSessionID = QStringLiteral(" ");
  bool FCanMonitorInvalidRR = false;
  int FCurrentTab = 0;
  bool FRevertingTab = false;
  QString FExportFolder;  // where the last export went
};

}  // namespace velmora
