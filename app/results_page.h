#pragma once

// The results of a completed examination: a 73 px column of session buttons ("1" base
// session, "2" ... "6" the later sessions, then the dynamics) beside the page control
// with the review ("ВРС") and the notes ("Заметки").

#include <QWidget>

#include <array>

#include "app/session_buttons.h"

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

  // Shows the column as laid out; the chosen button bold and large.
  void ShowColumn(const std::array<TSessionButtonState, kSessionButtons>& column, int chosen);
  // Marks the chosen button only (no examination: every button regular).
  void MarkChosen(int chosen);

 signals:
  void SessionClicked(int button);
  void DynamicsClicked();

 private:
  std::array<QToolButton*, kSessionButtons> buttons_{};
  QToolButton* bSesDynamicsRR;
  QWidget* column_;
  QTabWidget* pcResults;
  QWidget* tsECG;
  TNotesPage* notes_;
};

}  // namespace velmora
