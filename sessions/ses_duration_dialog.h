#pragma once

// `TfmSesDuration`: length and difficulty of a biofeedback training.

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace velmora {

class TfmSesDuration : public QDialog {
  Q_OBJECT

 public:
  explicit TfmSesDuration(QWidget* parent = nullptr);

  // Shows the dialog modally. True for "Продолжить": Time and BaseTime get the session
  // length as "mm:ss". Level gets the chosen difficulty's coefficient in every case.
  bool Execute(QString& Time, QString& BaseTime, float& Level);

  // The coefficient and the "mm:ss" length of the current choices.
  float ChosenLevel() const;
  QString ChosenTime() const;

  QLabel* lLevel = nullptr;
  QLabel* lTime = nullptr;
  QComboBox* cbLevel = nullptr;
  QComboBox* cbTrainingTime = nullptr;
  QPushButton* sButton1 = nullptr;  // continue (OK, default)
  QPushButton* sButton2 = nullptr;  // cancel
};

}  // namespace velmora
