#pragma once

// `TfmSessionInvalidRR`: the review's warning about artefacts in a recording. The
// review fills the caption, the label and both buttons, then calls Arrange() and exec():
// kAcceptAsItIs means "accept the recording unchanged", anything else "go back to editing".

#include <QDialog>

class QLabel;
class QPushButton;

namespace velmora {

class TfmSessionInvalidRR : public QDialog {
  Q_OBJECT

 public:
  // exec() results; the numbers are those the session dialogs use for the same answers.
  static constexpr int kBackToEditing = QDialog::Accepted;
  static constexpr int kAcceptAsItIs = 5;

  explicit TfmSessionInvalidRR(QWidget* parent = nullptr);

  // Fits the dialog to its texts: the label across the top (8-pixel margins), each
  // button 16 pixels below the control above it, 16 pixels below the second button.
  void Arrange();

  QLabel* sLabel1 = nullptr;
  QPushButton* sButton1 = nullptr;  // kBackToEditing
  QPushButton* sButton2 = nullptr;  // kAcceptAsItIs
};

}  // namespace velmora
