#pragma once

// `TfmSesMessage`: "Сессия завершена" between two training sessions; it closes itself
// five seconds after it was shown. The training windows skip their read ticks while
// IsVisible is raised.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;

namespace velmora {

class TfmSesMessage : public QDialog {
  Q_OBJECT

 public:
  explicit TfmSesMessage(QWidget* parent = nullptr);

  // Shows the message window-modal over its parent without blocking the caller (the
  // training window's read tick returns at once and skips further ticks while the
  // message is on screen). Starts the countdown at 5.
  void ShowMessage();

  // One countdown step (the timer runs it once per second); at 0 the close button is
  // clicked.
  void CountdownStep();
  int Remaining() const;

  bool IsVisible = false;
  QString fmtMsg;
  QLabel* L1 = nullptr;
  QLabel* L2 = nullptr;
  QPushButton* sButton1 = nullptr;
  QTimer* Timer1 = nullptr;

 signals:
  // After the window closed, however it was closed.
  void Closed();

 protected:
  void done(int result) override;

 private:
  int Tag = 0;
};

}  // namespace velmora
