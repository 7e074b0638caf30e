#pragma once

// `TfmFind`: a small tool window that stays on top and moves the participant selection
// to the first participant whose name holds the typed text, or says that none does.

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;

namespace velmora {

class TPatientTV;

// Row of the first caption (in list order) that begins with `text`, else of the first
// that holds it, both upper-cased by the locale's rules; -1 for an empty text or no match.
int FindPatientRow(const QStringList& captions, const QString& text);

class TfmFind : public QDialog {
  Q_OBJECT

 public:
  // `showPatients` brings the participant list back when it is not the one shown and
  // says whether it is shown now.
  TfmFind(TPatientTV* tree, std::function<void()> showPatients, QWidget* parent = nullptr);

  QLineEdit* Text() const { return edit_; }
  QLabel* NotFound() const { return notFound_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void OnTextChanged(const QString& text);

  TPatientTV* tree_;
  std::function<void()> showPatients_;
  QLineEdit* edit_;
  QLabel* notFound_;
};

}  // namespace velmora
