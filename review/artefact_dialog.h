#pragma once

// `TfmArtefactCorrection`: the preview of the automatic artefact correction. The operator
// chooses the method (automatic, or a threshold level) and sees the rhythmogram with each
// artefact marked by kind, the count and percentage per kind, the share of beats that
// would change and a warning above 5 %; Apply accepts. What it shows is TArtefactPreview's;
// the caller applies the preview when accepted.

#include <QDialog>

#include "review/artefact_preview.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace velmora {

class TRhythmogramChart;

class TfmArtefactCorrection : public QDialog {
  Q_OBJECT

 public:
  explicit TfmArtefactCorrection(const TRRList& beats, QWidget* parent = nullptr);

  const TArtefactPreview& Preview() const { return FPreview; }
  // The name of the edit on the undo stack.
  static QString EditText();

  QComboBox* cbMethod = nullptr;
  TRhythmogramChart* chArtefacts = nullptr;
  QLabel* lblCounts = nullptr;
  QLabel* lblCorrected = nullptr;
  QLabel* lblWarning = nullptr;
  QPushButton* btnApply = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void MethodChanged();
  void Show();

  const TRRList& FBeats;
  TArtefactPreview FPreview;
};

// "Automatic (Lipponen & Tarvainen 2019)" or "Threshold: medium (250 ms)", in the language.
QString ArtefactMethodText(const TArtefactMethod& method);
// The kind's name in the language.
QString ArtefactKindText(TArtefactKind kind);

}  // namespace velmora
