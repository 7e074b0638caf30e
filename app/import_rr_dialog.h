#pragma once

// "Import RR intervals": the operator picks a file of RR intervals (a plain list or a
// table), sees its first lines, the unit and columns found (each can be overridden), the
// number of intervals, their duration and mean and a small rhythmogram, and on OK gets a
// beats-only examination of the participant. What is decided lives in TRRImportPreview.

#include <QDialog>
#include <QString>

#include <functional>

#include "app/rr_import_preview.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

class TRhythmogramChart;

class TfmImportRR : public QDialog {
  Q_OBJECT

 public:
  explicit TfmImportRR(QWidget* parent = nullptr);

  // Shows the dialog for the participant's folder; true when an examination was made,
  // its ID in `examinationID`.
  bool Execute(const QString& participantFolder, const QString& participantName,
               QString& examinationID);

  // Reads a file as "Choose..." does (tests and the screenshot harness call it directly).
  // Reading and parsing run in another thread; a long one shows its progress with Cancel
  // (the file shown before stays), and the dialog answers meanwhile.
  void OpenFile(const QString& path);
  const TRRImportPreview& Preview() const { return preview_; }

  QLineEdit* edtFile = nullptr;
  QPushButton* btnBrowse = nullptr;
  QPlainTextEdit* memLines = nullptr;
  QComboBox* cbUnit = nullptr;
  QComboBox* cbColumn = nullptr;
  QComboBox* cbTimeColumn = nullptr;
  QLabel* lblFound = nullptr;
  QLabel* lblCount = nullptr;
  QLabel* lblDuration = nullptr;
  QLabel* lblMean = nullptr;
  QLabel* lblError = nullptr;
  TRhythmogramChart* chRhythm = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void Browse();
  void Accept();
  // Shows the preview's state: lines, combos, summary, error, chart, OK.
  void ShowPreview();
  void FillColumnBoxes();
  // Runs `work` on a copy of the preview in another thread, with a progress window after
  // a moment; the copy takes the preview's place when done. False when cancelled (the
  // preview stays as it was).
  bool RunOnCopy(std::function<void(TRRImportPreview&, TRRImportProgress&)> work);
  // An override chosen in a box: parsed again, or the box set back when cancelled.
  void Override(std::function<void(TRRImportPreview&)> change);

  TRRImportPreview preview_;
  QString participantFolder_;
  QString examinationID_;
  QString lastFolder_;
  bool filling_ = false;
  bool busy_ = false;
};

// "hh:mm:ss" (or "mm:ss" under an hour) of a duration in seconds.
QString FormatImportDuration(double seconds);

}  // namespace velmora
