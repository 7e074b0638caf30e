#pragma once

// The results of a completed or interrupted examination: a 73 px column of session
// buttons ("1" base session, "2" ... "6" the later sessions, then the dynamics) beside the
// page control with the review ("ВРС") and the notes ("Заметки"). Above them, for an
// interrupted examination only, a band that says so with its two ways on: mark it
// completed, or start it again.

#include <QWidget>

#include <array>

#include "app/session_buttons.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace velmora {

class TNotesPage;

class TResultsPage : public QWidget {
  Q_OBJECT

 public:
  explicit TResultsPage(QWidget* parent = nullptr);

  QToolButton* SessionButton(int i) const { return buttons_[i]; }
  QToolButton* DynamicsButton() const { return bSesDynamicsRR; }
  QTabWidget* Pages() const { return pcResults; }
  QWidget* ReviewHost() const { return tsECG; }
  TNotesPage* Notes() const { return notes_; }
  QWidget* InterruptedBand() const { return band_; }
  QLabel* InterruptedText() const { return bandText_; }
  QPushButton* MarkCompletedButton() const { return btnMarkCompleted_; }
  QPushButton* RestartButton() const { return btnRestart_; }

  // Shows the band of an interrupted examination (or hides it); `dataType` is the kind
  // a new start offers (DataType's codes, -1: the operator chooses).
  void ShowInterrupted(bool interrupted, int dataType);

  // Shows the column as laid out; the chosen button bold and large.
  void ShowColumn(const std::array<TSessionButtonState, kSessionButtons>& column, int chosen);
  // Marks the chosen button only (no examination: every button regular).
  void MarkChosen(int chosen);

 signals:
  void SessionClicked(int button);
  void DynamicsClicked();
  void MarkCompletedClicked();
  void RestartClicked();

 private:
  std::array<QToolButton*, kSessionButtons> buttons_{};
  QToolButton* bSesDynamicsRR;
  QWidget* column_;
  QTabWidget* pcResults;
  QWidget* tsECG;
  TNotesPage* notes_;
  QWidget* band_;
  QLabel* bandText_;
  QPushButton* btnMarkCompleted_;
  QPushButton* btnRestart_;
};

}  // namespace velmora
