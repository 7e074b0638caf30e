#pragma once

// `TfmTrainingType`: which kind of session a new examination starts with.

#include <QDialog>

class QPushButton;

namespace velmora {

class TfmTrainingType : public QDialog {
  Q_OBJECT

 public:
  enum TChoice : int { None = 0, Monitoring = 1, Training = 2, Game = 3 };

  explicit TfmTrainingType(QWidget* parent = nullptr);

  // Shows the dialog modally; the choice, 0 when cancelled or closed from the title bar.
  int Execute();

  int ExitCode = None;
  QPushButton* sButton1 = nullptr;  // monitoring
  QPushButton* sButton2 = nullptr;  // biofeedback training
  QPushButton* sButton4 = nullptr;  // game
  QPushButton* sButton3 = nullptr;  // cancel

 private:
  QPushButton* AddChoice(const char* name, QStringView id, const QString& text, int code);
};

}  // namespace velmora
