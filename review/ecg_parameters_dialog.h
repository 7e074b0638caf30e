#pragma once

// `TfmECGParameters`: the detector for the review's recalculation of beats. The caller
// fills the two edits from the participant keys "Training.Algorithm.Threshold" and
// "Training.Algorithm.SkipTime", saves them back when accepted, and reads IsManual().

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace velmora {

class TfmECGParameters : public QDialog {
  Q_OBJECT

 public:
  // exec() results; the numbers are those the session dialogs use for the same answers.
  static constexpr int kRecalculate = QDialog::Accepted;
  static constexpr int kCancel = 2;

  explicit TfmECGParameters(QWidget* parent = nullptr);

  // The manual (threshold) detector is chosen.
  bool IsManual() const;
  double Threshold() const;  // uV
  double SkipTime() const;   // ms
  void SetValues(double threshold, double skipTime);

  QRadioButton* sRadioButton1 = nullptr;  // automatic (checked at creation)
  QRadioButton* sRadioButton2 = nullptr;  // manual
  QLabel* lThreshold = nullptr;
  QLabel* lSkipTime = nullptr;
  QDoubleSpinBox* edtAlgorithmThreshold = nullptr;
  QDoubleSpinBox* edtAlgorithmSkipTime = nullptr;
  QPushButton* sButton1 = nullptr;  // kRecalculate
  QPushButton* sButton2 = nullptr;  // kCancel
};

}  // namespace velmora
