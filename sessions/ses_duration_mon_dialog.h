#pragma once

// `TfmSesDurationMon`: the length of a monitoring recording, typed as "mm:ss".

#include <QDialog>
#include <QString>

#include "sessions/duration/duration_text.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class TfmSesDurationMon : public QDialog {
  Q_OBJECT

 public:
  // defSesTime: the settings file's "DefSesTime", the edit's first text ("05:00" when it
  // is not set).
  explicit TfmSesDurationMon(const QString& defSesTime, QWidget* parent = nullptr);

  // Shows the dialog modally; true for "Продолжить", Time then holds the length.
  bool Execute(QString& Time);

  // The edit's text as the mask shows it ("  :  " when empty).
  QString DurationText() const;

  QLabel* sLabel1 = nullptr;
  QLineEdit* SESessionDuration = nullptr;
  QLabel* formatHint_ = nullptr;    // "мм:сс" beside the edit
  QLabel* tooShort_ = nullptr;      // shown, and Continue disabled, while the length is too short
  QPushButton* sButton1 = nullptr;  // continue (OK)
  QPushButton* sButton2 = nullptr;  // cancel

 private:
  void SESessionDurationChange();
  bool InChange = false;
};

}  // namespace velmora
